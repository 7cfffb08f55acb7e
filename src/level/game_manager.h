// The level scene's set-up: switches on the level chosen in the menu, reports
// the level start (not again for a reload after a crash) and asks for the small
// banner.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class GameManager : public kv::Behaviour {
  public:
    std::vector<kv::Ref<kv::GameObject>> Levels;  // one object per level: entry 0 is level 1
    kv::Ref<kv::GameObject> levelToLoad;          // the level switched on at set-up

    void setUp() override;
};
