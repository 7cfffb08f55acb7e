// The names automation calls the kinds of advert by.
#include <gtest/gtest.h>

#include "platform/services/advert_kind.h"

namespace kv {
namespace {

TEST(AdvertKind, KindsReadBackByName) {
    for (AdvertKind kind : {AdvertKind::smallBanner, AdvertKind::largeBanner,
                            AdvertKind::interstitial, AdvertKind::video})
        EXPECT_EQ(advertKindNamed(advertKindName(kind)), kind);
    EXPECT_EQ(advertKindName(AdvertKind::smallBanner), "banner-small");
    EXPECT_EQ(advertKindName(AdvertKind::largeBanner), "banner-large");
    EXPECT_FALSE(advertKindNamed("banner"));
}

}  // namespace
}  // namespace kv
