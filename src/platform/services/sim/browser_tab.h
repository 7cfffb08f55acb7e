// A web address opened in a new tab of the browser the game runs in. The browser lets a page open
// one only for a short while after the player's tap, so it is called from the frame the tap is
// handled in. Only in the web build.
#pragma once

#include <string>

namespace kv {

// False when the browser refused it (a pop-up blocker).
bool openInNewTab(const std::string& address);

}  // namespace kv
