#include "bike/bike_controller.h"

#include <fmt/format.h>

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/screen.h"

KV_TYPE(Bike_Controller) {
    t.field("bikesBody", &Bike_Controller::bikesBody);
    t.field("frontWheel", &Bike_Controller::frontWheel);
    t.field("rearWheel", &Bike_Controller::rearWheel);
    t.field("onGround", &Bike_Controller::onGround);
    t.field("speed", &Bike_Controller::speed);
    t.field("horsePower", &Bike_Controller::horsePower);
    t.field("rotationWeightFactor", &Bike_Controller::rotationWeightFactor);
    t.field("speedLimit", &Bike_Controller::speedLimit);
}

namespace {

constexpr kv::Vec3 worldUp{0, 1, 0};
constexpr kv::Vec3 worldDown{0, -1, 0};
constexpr float spaceLift = 100;  // newtons on the body while Space is held
constexpr float leanLift = 30;    // newtons under a wheel while leaning on the ground
constexpr float groundTurn = 20;  // turning torque on the ground, times the weight factor
constexpr float airTurn = 10;     // the same in the air
constexpr float longRayLength = 100;

// Above the scene's own canvases, under the adverts that cover the whole game.
constexpr int overlaySortOrder = 900;
constexpr float overlayLeft = 20;
constexpr kv::Vec2 overlayLineSize{300, 100};
constexpr std::array<float, 3> overlayLineTops{10, 25, 40};
constexpr int overlayFontSize = 13;

template <class T>
T& partOf(const kv::Ref<kv::GameObject>& wheel, const char* field, const char* kind) {
    T* part = wheel->getComponent<T>();
    if (!part)
        throw kv::MissingReference(fmt::format("no {} on {} ({})", kind, wheel->path(), field));
    return *part;
}

kv::RigidBody& frontBody(const Bike_Controller& bike) {
    return partOf<kv::RigidBody>(bike.frontWheel, "frontWheel", "RigidBody");
}

kv::RigidBody& rearBody(const Bike_Controller& bike) {
    return partOf<kv::RigidBody>(bike.rearWheel, "rearWheel", "RigidBody");
}

// One decimal; a value that rounds to nothing reads 0.0 whatever its sign.
std::string oneDecimal(float value) {
    std::string text = fmt::format("{:.1f}", value);
    return text == "-0.0" ? "0.0" : text;
}

}  // namespace

// In this order: lift, drive, reverse, lean (on the ground flag of the last tick),
// then the ground flag and the speed for the next tick and the overlay.
void Bike_Controller::tick() {
    const float dt = kv::time().delta;
    if (kv::input().key("Space")) bikesBody->addForce(worldUp * spaceLift);
    drive(dt);
    lean(dt);
    onGround = isGrounded();
    const kv::Vec3 rolling = rearBody(*this).velocity();
    currentSpeed_ = glm::length(kv::Vec3(rolling.x, 0, rolling.z));
    testGroundUnderTheWheels();
}

// Up and Down held together drive the rear wheel and then reverse both wheels in the same tick.
void Bike_Controller::drive(float dt) {
    const kv::Input& keys = kv::input();
    if (keys.key("Up")) rearBody(*this).addTorque({0, 0, -horsePower * dt}, kv::ForceMode::impulse);
    if (keys.key("Down")) {
        const kv::Vec3 reverse{0, 0, horsePower * dt};
        frontBody(*this).addRelativeTorque(reverse, kv::ForceMode::impulse);
        rearBody(*this).addRelativeTorque(reverse, kv::ForceMode::impulse);
    }
}

// Left wins over Right. On the ground the lean also lifts the wheel that should
// rise: the front one to lean back, the rear one to lean forward.
void Bike_Controller::lean(float dt) {
    const kv::Input& keys = kv::input();
    const bool back = keys.key("Left");
    if (!back && !keys.key("Right")) return;
    const float w = rotationWeightFactor;
    const float sense = back ? 1.0f : -1.0f;
    if (!onGround) {
        bikesBody->addTorque({0, 0, sense * airTurn * w * dt});
        return;
    }
    bikesBody->addTorque({0, 0, sense * groundTurn * w * dt});
    const kv::GameObject& rising = back ? *frontWheel : *rearWheel;
    const kv::Vec3 under{rising.position().x, rearWheel->position().y - 0.5f,
                         gameObject().position().z};
    bikesBody->addForceAtPosition(worldUp * leanLift, under);
}

bool Bike_Controller::isGrounded() const {
    const kv::Bounds wheel =
        partOf<kv::SphereCollider>(rearWheel, "rearWheel", "SphereCollider").bounds();
    kv::RaycastHit hit;
    return kv::raycast(gameObject().position(), worldDown, wheel.size().y / 2 + 0.1f, hit);
}

// What lies far under the rear wheel, else under the front one, decides: the
// ground ("Ground" or the "Floor") or anything else. With nothing under either,
// the short ray's answer stands.
void Bike_Controller::testGroundUnderTheWheels() {
    kv::RaycastHit hit;
    if (!kv::raycast(rearWheel->position(), worldDown, longRayLength, hit) &&
        !kv::raycast(frontWheel->position(), worldDown, longRayLength, hit))
        return;
    onGround = hit.tag == "Ground" || hit.object->name() == "Floor";
}

std::string Bike_Controller::velocityLine(const kv::Vec3& velocity) {
    return fmt::format("Velocity: ({}, {}, {})", oneDecimal(velocity.x), oneDecimal(velocity.y),
                       oneDecimal(velocity.z));
}

std::string Bike_Controller::speedLine(float speed) {
    return fmt::format("Speed: {}", speed);
}

std::string Bike_Controller::groundLine(bool onGround) {
    return fmt::format("On Ground: {}", onGround ? "True" : "False");
}

// The lines are drawn only in frames whose overlay turn reached them; they hide with the
// controller.
void Bike_Controller::overlay() {
    if (!overlay_) buildOverlay();
    overlay_->setActive(true);
    // Window pixels, whatever the window's size.
    if (kv::hasScreen()) {
        const kv::Resolution window = kv::screen().size();
        overlay_->getComponent<kv::ui::Canvas>()->referenceResolution = {float(window.width),
                                                                         float(window.height)};
    }
    overlayLines_[0]->text = velocityLine(bikesBody->velocity());
    overlayLines_[1]->text = speedLine(currentSpeed_);
    overlayLines_[2]->text = groundLine(onGround);
}

void Bike_Controller::onDisable() {
    if (overlay_) overlay_->setActive(false);
}

void Bike_Controller::buildOverlay() {
    kv::World& world = gameObject().world();
    kv::GameObject* canvas = world.createObject("Debug Overlay", &gameObject());
    canvas->addComponent<kv::ui::Canvas>()->sortOrder = overlaySortOrder;
    static constexpr std::array<const char*, 3> names{"Velocity", "Speed", "On Ground"};
    for (size_t i = 0; i < overlayLines_.size(); ++i) {
        kv::GameObject* line = world.createObject(names[i], canvas);
        auto* rect = line->addComponent<kv::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->offset = {overlayLeft, overlayLineTops[i]};
        rect->size = overlayLineSize;
        auto* label = line->addComponent<kv::ui::TextLabel>();
        label->fontSize = overlayFontSize;
        label->color = {1, 1, 1, 1};
        label->alignment = kv::ui::TextAlignment::upperLeft;
        overlayLines_[i] = label;
    }
    overlay_ = canvas;
}
