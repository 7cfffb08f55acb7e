#include "menu/stand_in_menu.h"

#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/reflection.h"
#include "platform/store.h"
#include "state/saved_keys.h"

KV_TYPE(StandInMenu) {
    t.op("Play", &StandInMenu::Play);
}

void StandInMenu::setUp() {
    kv::time().timeScale = 1;
    MainMenu::totalLevels = 30;
    kv::store().deleteKey(kv::keys::crashed);
    kv::store().setInt(kv::keys::respawn, 0);
}

void StandInMenu::Play() {
    constexpr int level = 1;
    kv::store().setInt(kv::keys::levelNumber, level);
    kv::store().setInt(kv::keys::prize, 100 * level);
    kv::world().loadScene("Main");
}
