// The menu scene run headless with the desktop's simulated services (adverts that
// load at once, a device whose network can be switched off), and short ways to
// reach its behaviours and to enter it from the level the ways a player does.
#pragma once

#include <string>

#include "hud/gui_controller.h"
#include "menu/bike_selection.h"
#include "menu/hero_selection.h"
#include "menu/level_selection.h"
#include "menu/main_menu.h"
#include "menu/menu_links.h"
#include "platform/scene/world.h"
#include "state/total_coins.h"
#include "support/advert_run.h"

namespace menu_test {

class MenuRun : public adverts::AdvertRun {
  public:
    MenuRun() {
        korvane::MenuLinks::storePage = "https://example.com/store";
        korvane::MenuLinks::developerPage = "https://example.com/developer";
        korvane::MenuLinks::privacyPage = "https://example.com/privacy";
        korvane::MenuLinks::otherGames = {"https://example.com/a", "https://example.com/b",
                                          "https://example.com/c", "https://example.com/d"};
    }
    ~MenuRun() { korvane::MenuLinks::otherGames = {}; }

    // The app's start: the menu scene and its first frame.
    void startMenu() { start("LevelSelection"); }
    // Level 1, then one of its buttons that go back to the menu ("Home", "Next").
    void returnFromLevel(const std::string& button) {
        start("Main");
        GUIController::instance->OnButtonPress(button);
        game->frames(2);
    }

    MainMenu& menu() { return *MainMenu::instance; }
    LevelSelection& levels() { return *game->world().findFirst<LevelSelection>(); }
    HeroSelection& riders() { return *HeroSelection::instance; }
    BikeSelection& bikes() { return *BikeSelection::instance; }
    totalCoins& wallet() { return *totalCoins::instance; }
    void press(const std::string& id) {
        menu().OnButtonPress(id);
        game->frames(1);  // set-ups of panels shown now run before their first frame
    }
    bool shown(const kv::Ref<kv::GameObject>& object) const { return object->activeInHierarchy(); }
};

}  // namespace menu_test
