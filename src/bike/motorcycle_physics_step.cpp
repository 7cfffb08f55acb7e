// The bike controller's physics step: throttle and dirt, the brake's rear-wheel
// lock, turning and lift on the ground and in the air, and the ground ray.
#include "bike/motorcycle_controller.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"

namespace {

constexpr float wheelieSpeedDivisor = 100;
constexpr float liftPointDrop = 0.5f;  // the lift forces act this far below a wheel
constexpr float groundRayLength = 0.4f;
const kv::Vec3 worldUp{0, 1, 0};

}  // namespace

void Motorcycle_Controller::physicsTick() {
    if (!isControllable) {
        dirt->stop();
        return;
    }
    const float dt = kv::time().delta;
    applyThrottle(dt);
    rearWheel->setRotationLocked(brake);  // after the throttle: both held ends locked
    applyTurningAndLift(dt);
    testGround();
}

void Motorcycle_Controller::applyThrottle(float dt) {
    if (!accelerate) {
        dirt->stop();
        return;
    }
    rearWheel->setRotationLocked(false);
    rearWheel->addTorque({0, 0, -speed * dt}, kv::ForceMode::impulse);
    if (onGround) {
        if (!dirt->isPlaying()) dirt->play();
        dirt->gameObject().setPosition(rearWheel->position());
    } else {
        dirt->stop();
    }
}

// `left` wins over `right`; `inAir` is the previous step's ground test.
void Motorcycle_Controller::applyTurningAndLift(float dt) {
    const float r = inAirRotationSpeed;
    const float z = gameObject().position().z;
    if (left) {
        if (inAir) {
            body->addTorque({0, 0, 50 * r * dt});
            return;
        }
        body->addTorque({0, 0, (r + r) * 10 * dt});
        const kv::Vec3 v = body->velocity();
        const kv::Vec3 lift =
            body->gameObject().up() * wheelieStrength * glm::dot(v, v) / wheelieSpeedDivisor;
        const kv::Vec3 at{frontWheel->position().x, rearWheel->position().y - liftPointDrop, z};
        body->addForceAtPosition(lift, at);
    } else if (right) {
        const kv::Vec3 lift = worldUp * wheelieStrength;
        const kv::Vec3 at{rearWheel->gameObject().position().x,
                          frontWheel->gameObject().position().y - liftPointDrop, z};
        if (inAir) {
            body->addForceAtPosition(lift, at);
            body->addTorque({0, 0, -50 * r * dt});
        } else {
            body->addTorque({0, 0, r * 3 * -50 * dt});
            body->addForceAtPosition(lift, at);
        }
    }
}

// Any hit counts as ground for the turning forces; dirt needs a "Ground" tag.
void Motorcycle_Controller::testGround() {
    const kv::Vec3 down = -body->gameObject().up();
    if (kv::raycast(rearWheel->position(), down, groundRayLength, hit)) {
        onGround = hit.tag == "Ground";
        inAir = false;
    } else {
        onGround = false;
        inAir = true;
    }
}
