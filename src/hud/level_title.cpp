#include "hud/level_title.h"

#include <string>

#include "menu/main_menu.h"
#include "platform/core/current.h"
#include "platform/scene/reflection.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

KV_TYPE(LevelTitle) {
    t.field("label", &LevelTitle::label);
}

// A level number outside the game (0 when the scene starts on its own) shows as
// the first level, which is the course the scene then shows.
void LevelTitle::setUp() {
    const int level = kv::store().getInt(korvane::keys::levelNumber);
    const bool known = level >= 1 && level <= MainMenu::totalLevels;
    label->text = "LEVEL " + std::to_string(known ? level : 1);
}
