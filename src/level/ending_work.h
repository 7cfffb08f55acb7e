// The fires at the end of the course: whatever enters this trigger lights every
// torch (an active object tagged "EndTorch", its flame a hidden child).
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class EndingWork : public kv::Behaviour {
  public:
    std::vector<kv::Ref<kv::GameObject>> Fire;  // the torches, collected at set-up

    void setUp() override;
    void onTriggerEntry(kv::Collider& other) override;
};
