// The web addresses the menu opens: deployment values the app hands over from its
// config before the first scene. Empty until then, and the device refuses an
// empty address.
#pragma once

#include <array>
#include <string>

namespace korvane {

struct MenuLinks {
    static std::string storePage;      // the game's own page on the app store
    static std::string developerPage;  // the maker's page on the app store
    static std::string privacyPage;
    static std::array<std::string, 4> otherGames;  // the store pages of the maker's other games
};

}  // namespace korvane
