#include "level/game_manager.h"

#include "ads/ads_manager.h"
#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

KV_TYPE(GameManager) {
    t.field("Levels", &GameManager::Levels);
    t.field("levelToLoad", &GameManager::levelToLoad);
}

void GameManager::setUp() {
    const int n = kv::store().getInt(korvane::keys::levelNumber);
    // A level scene started without a level chosen (or with a number the scene
    // lacks) plays level 1 rather than stopping.
    const bool known = n >= 1 && n <= int(Levels.size());
    if (!known)
        kv::log(kv::LogLevel::warn, "GameManager: no level {} among {} levels, level 1 shown", n,
                Levels.size());
    levelToLoad = Levels.at(known ? size_t(n - 1) : 0);
    levelToLoad->setActive(true);
    if (kv::store().getInt(korvane::keys::respawn) != 1) kv::analytics().levelStart(n);
    if (Ads_Manager::Instance) Ads_Manager::Instance->ShowSmallAdmobBanner();
}
