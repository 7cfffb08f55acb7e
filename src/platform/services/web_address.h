// The one rule for the web addresses the game may hand to the desktop: the config
// refuses any other at start-up and the device refuses any other when asked to
// open it, so nothing the game names can become a file, a script or an option.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// What is wrong with `address` as an https:// address with a host ("https://" in
// lower case, then a host of letters, digits, dots and hyphens with an optional
// ":port", then any path, query or fragment), or nothing when it is one. Spaces,
// control characters, user names ("user@host") and bytes outside ASCII are refused.
std::optional<std::string> webAddressProblem(std::string_view address);

inline bool isWebAddress(std::string_view address) {
    return !webAddressProblem(address).has_value();
}

}  // namespace kv
