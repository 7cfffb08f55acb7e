/*
 * Maps advert kinds to their automation names and back; the name switch is the one table both
 * directions read.
 */
#include "platform/services/advert_kind.h"

namespace kv {

std::string_view advertKindName(AdvertKind kind) {
    switch (kind) {
        case AdvertKind::smallBanner:
            return "banner-small";
        case AdvertKind::largeBanner:
            return "banner-large";
        case AdvertKind::interstitial:
            return "interstitial";
        case AdvertKind::video:
            return "video";
    }
    return "";
}

std::optional<AdvertKind> advertKindNamed(std::string_view name) {
    // A new kind must join this list as well as the switch, or its name is not found.
    for (AdvertKind kind : {AdvertKind::smallBanner, AdvertKind::largeBanner,
                            AdvertKind::interstitial, AdvertKind::video})
        if (advertKindName(kind) == name) return kind;
    return std::nullopt;
}

}  // namespace kv
