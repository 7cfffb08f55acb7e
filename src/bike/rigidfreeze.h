// Holds a physics object of the level in its starting pose once the bike has
// crashed: from 2 seconds after the crash it is put back there every frame, with
// its turning stopped.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class rigidfreeze : public kv::Behaviour {
  public:
    static kv::Ref<rigidfreeze> instance;  // the most recently created

    kv::Ref<kv::GameObject> lastPoint;  // this object, taken when enabled
    kv::Ref<kv::RigidBody> rb;          // the body on this object, taken when enabled
    kv::Vec3 originalPosition{0};       // world pose at creation
    kv::Quat originalRotation = kv::identityQuat();

    void onCreate() override;
    void onEnable() override;
    void tick() override;

    void freeze();  // back to the starting pose, turning stopped, asleep
};
