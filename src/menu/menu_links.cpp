/*
 * Storage for the shared addresses, one copy for the whole program.
 */
#include "menu/menu_links.h"

namespace korvane {

std::string MenuLinks::storePage;
std::string MenuLinks::developerPage;
std::string MenuLinks::privacyPage;
std::array<std::string, 4> MenuLinks::otherGames;

}  // namespace korvane
