// A simpler bike for the keyboard: a main body and two wheel objects, driven with
// the arrow keys and Space. It works alone, apart from Motorcycle_Controller and
// the shared game flags.
//
// Every force is applied in the frame tick, scaled by the frame's duration but
// applied once a frame, so how the bike rides depends on the frame rate. Its
// ground flag comes from a short ray under the controller's object and, when
// they hit, from long rays under the wheels. The debug overlay shows the body's
// velocity, the rear wheel's speed and the ground flag at the top left.
//
// World axes: the bike rides towards +x, y is up, and a positive torque about z
// turns it nose up.
#pragma once

#include <array>
#include <string>

#include "platform/core/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/text_label.h"

class Bike_Controller : public kv::Behaviour {
  public:
    // ---- scene values and state, in the order the scene files know them ----
    kv::Ref<kv::RigidBody> bikesBody;
    kv::Ref<kv::GameObject> frontWheel;  // carries a rigid body
    kv::Ref<kv::GameObject> rearWheel;   // carries a rigid body and a sphere collider
    bool onGround = false;               // as of the last frame tick
    float speed = 0;                     // scene files set it; the bike never reads it
    float horsePower = 0;                // strength of the drive and reverse impulses
    float rotationWeightFactor = 50;     // strength of the turning torques
    float speedLimit = 60;               // scene files set it; the bike never reads it

    void tick() override;
    void overlay() override;
    void onDisable() override;

    // A ray straight down from this object, just longer than half the rear wheel, hits something.
    bool isGrounded() const;

    // The rear wheel's speed along the ground (x and z), as the overlay shows it.
    float currentSpeed() const { return currentSpeed_; }

    // The overlay's lines.
    static std::string velocityLine(const kv::Vec3& velocity);
    static std::string speedLine(float speed);
    static std::string groundLine(bool onGround);

  private:
    void drive(float dt);
    void lean(float dt);
    void testGroundUnderTheWheels();
    void buildOverlay();

    float currentSpeed_ = 0;
    kv::Ref<kv::GameObject> overlay_;  // the overlay's canvas, made at its first drawing
    std::array<kv::Ref<kv::ui::TextLabel>, 3> overlayLines_;
};
