// The kinds of advert the player can see on screen, and the names automation calls them by.
#pragma once

#include <optional>
#include <string_view>

namespace kv {

enum class AdvertKind { smallBanner, largeBanner, interstitial, video };

// "banner-small" (a 320 x 50 banner), "banner-large" (300 x 250), "interstitial", "video".
std::string_view advertKindName(AdvertKind kind);
std::optional<AdvertKind> advertKindNamed(std::string_view name);

}  // namespace kv
