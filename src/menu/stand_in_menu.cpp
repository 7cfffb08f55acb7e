/*
 * Resets what a level start relies on, then Play stores the level's number and prize before
 * loading the scene. It shares MainMenu's static flags, so the first-opening event is sent once
 * however often this scene is entered.
 */
#include "menu/stand_in_menu.h"

#include "menu/main_menu.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

KV_TYPE(StandInMenu) {
    t.op("Play", &StandInMenu::Play);
}

void StandInMenu::setUp() {
    if (!MainMenu::isGameStart) {  // the first menu opening of this run
        kv::analytics().customEvent("Version_11");
        MainMenu::isGameStart = true;
    }
    kv::time().timeScale = 1;
    MainMenu::totalLevels = 30;
    kv::store().deleteKey(kv::keys::crashed);
    kv::store().setInt(kv::keys::respawn, 0);
}

void StandInMenu::Play() {
    constexpr int level = 1;
    kv::store().setInt(kv::keys::levelNumber, level);
    // The prize grows by 100 a level, so level 1 stores 100.
    kv::store().setInt(kv::keys::prize, 100 * level);
    kv::world().loadScene("Main");
}
