/*
 * Gives each collider component its Bullet side: the fields the scene can set, the shape made from
 * them and the hooks into the physics world. Building a component makes its state and adds it to
 * the Bullet world, if there is one; the later hooks pass activation, deactivation and removal on.
 * The shape comes later: the first call of ensureShape runs the component's buildShape, which
 * scales the fields by the object's scale and hands the result back through setShape or setMesh.
 */
#include <algorithm>
#include <numbers>

#include "platform/core/log.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_profile.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

namespace kv {
namespace {

// The casts turn pointers to members of the base Collider into pointers to members of T, so the
// shared fields register as T's own.
template <class T>
void reflectCollider(TypeBuilder<T>& t) {
    t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    t.field("friction", static_cast<float T::*>(&Collider::friction));
    t.field("restitution", static_cast<float T::*>(&Collider::restitution));
    t.field("rollingFriction", static_cast<float T::*>(&Collider::rollingFriction));
}

constexpr float pi = std::numbers::pi_v<float>;
// Shapes thinner than this are thickened to it, so Bullet's margins stay sane.
constexpr float thinnest = 1e-3f;

}  // namespace

KV_TYPE(BoxCollider) {
    reflectCollider(t);
    t.field("size", &BoxCollider::size);
    t.field("center", &BoxCollider::center);
}

KV_TYPE(SphereCollider) {
    reflectCollider(t);
    t.field("radius", &SphereCollider::radius);
    t.field("center", &SphereCollider::center);
}

KV_TYPE(CapsuleCollider) {
    reflectCollider(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("axis", &CapsuleCollider::axis, {"x", "y", "z"});
    t.field("center", &CapsuleCollider::center);
}

KV_TYPE(MeshCollider) {
    reflectCollider(t);
}

namespace physics {

ColliderState::ColliderState(Collider& component) : component(component) {
    link.collider = this;
}

// The world keeps a raw pointer to this state, so it must be taken out first. After onDestroying,
// or once the world itself is gone, `world` is null and nothing is left to do.
ColliderState::~ColliderState() {
    if (world) world->remove(*this);
}

// The flag is set before the build, so a collider that cannot be built logs its error once and
// gives null from then on.
btCollisionShape* ColliderState::ensureShape() {
    if (!shapeTried) {
        shapeTried = true;
        component.buildShape(*this);
    }
    return shape.get();
}

// `newShape` must not be null, and `center` must already be scaled. The offset only moves the
// shape, never turns it.
void ColliderState::setShape(std::unique_ptr<btCollisionShape> newShape, const Vec3& center,
                             float shapeVolume) {
    shape = std::move(newShape);
    shape->setUserPointer(this);
    offset = btTransform(btMatrix3x3::getIdentity(), bullet::toBt(center));
    volume = shapeVolume;
}

// The bake must be held before a shape is made over it. A mesh counts as having no volume.
void ColliderState::setMesh(const TrackMesh& mesh, const Vec3& scale) {
    bakedMesh = bullet::BakedMesh::of(mesh, scale);
    isMesh = true;
    setShape(bakedMesh->makeShape(), Vec3(0), 0);
}

// While the owner is in Bullet its simulated pose counts, not the pose of the collider's own game
// object.
btTransform ColliderState::worldTransform() const {
    if (owner && owner->inWorld) return owner->objectPose() * inOwnerObject;
    return bullet::poseOf(component.gameObject()) * offset;
}

// Needs a shape that was already made. The point is taken into the shape's space, so the tests can
// ignore rotation; a point on the surface is inside.
bool ColliderState::contains(const btVector3& worldPoint) const {
    const btVector3 p = worldTransform().invXform(worldPoint);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half =
                static_cast<const btBoxShape&>(*shape).getHalfExtentsWithMargin();
            return btFabs(p.x()) <= half.x() && btFabs(p.y()) <= half.y() &&
                   btFabs(p.z()) <= half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() <= static_cast<const btSphereShape&>(*shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(*shape);
            btVector3 onAxis(0, 0, 0);
            const int up = capsule.getUpAxis();
            // The nearest point of the capsule's middle line. With half height 0.5 and radius
            // 0.25, a point 0.7 up and 0.1 aside is measured from 0.5: about 0.22 away, so inside.
            onAxis[up] = std::clamp(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (p - onAxis).length() <= capsule.getRadius();
        }
        default:
            return false;  // meshes have no inside
    }
}

}  // namespace physics

using bullet::toBt;
using bullet::toVec3;

Collider::Collider() = default;
Collider::~Collider() = default;

// Without a Bullet world the state still exists, so bounds can be asked for and the other hooks do
// nothing.
void Collider::onBuilt() {
    state_ = std::make_unique<physics::ColliderState>(*this);
    if (auto* world = bullet::BulletWorld::of(gameObject())) world->add(*state_);
}

void Collider::onActivated() {
    if (state_->world) state_->world->activate(*state_);
}

void Collider::onDeactivated() {
    if (state_->world) state_->world->deactivate(*state_);
}

void Collider::onDestroying() {
    if (state_->world) state_->world->remove(*state_);
}

// Makes the shape if needed, which fixes its size from the fields as they are now. Without a shape
// the box is a single point at the object's position.
Bounds Collider::bounds() const {
    const btCollisionShape* shape = state_ ? state_->ensureShape() : nullptr;
    if (!shape) return {gameObject().position(), gameObject().position()};
    btVector3 low, high;
    shape->getAabb(state_->worldTransform(), low, high);
    return {toVec3(low), toVec3(high)};
}

RigidBody* Collider::attachedBody() const {
    if (!state_) return nullptr;
    // Owners are settled with the pending structure changes, so these are carried out before the
    // owner is read.
    if (state_->world) state_->world->flush();
    return state_->owner ? &state_->owner->component : nullptr;
}

namespace {

// Takes the absolute value, as a mirrored object has a negative scale.
float thick(float size) {
    return std::max(std::abs(size), thinnest);
}

}  // namespace

// Bullet wants half sizes: size 2 at scale -1.5 gives 1.5. The centre keeps the scale's sign, so
// mirroring moves it to the other side.
void BoxCollider::buildShape(physics::ColliderState& state) const {
    const Vec3 scale = gameObject().scale();
    const Vec3 half(thick(size.x * scale.x) / 2, thick(size.y * scale.y) / 2,
                    thick(size.z * scale.z) / 2);
    state.setShape(std::make_unique<btBoxShape>(toBt(half)), center * scale,
                   8 * half.x * half.y * half.z);
}

void SphereCollider::buildShape(physics::ColliderState& state) const {
    const Vec3 scale = glm::abs(gameObject().scale());
    // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    const float r = thick(radius * std::max({scale.x, scale.y, scale.z}));
    state.setShape(std::make_unique<btSphereShape>(r), center * gameObject().scale(),
                   4.0f / 3.0f * pi * r * r * r);
}

void CapsuleCollider::buildShape(physics::ColliderState& state) const {
    const Vec3 scale = glm::abs(gameObject().scale());
    const int along = static_cast<int>(axis);
    // The two axes across the capsule; for z (2) these are x (0) and y (1).
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float r = thick(radius * across);
    // `height` includes both round caps, while Bullet wants the straight part alone: height 2 with
    // radius 0.5 leaves 1. A height below two radii leaves 0, which is a sphere.
    const float straight = std::max(height * scale[along] - 2 * r, 0.0f);
    std::unique_ptr<btCapsuleShape> capsule;
    switch (axis) {
        case CapsuleAxis::x:
            capsule = std::make_unique<btCapsuleShapeX>(r, straight);
            break;
        case CapsuleAxis::y:
            capsule = std::make_unique<btCapsuleShape>(r, straight);
            break;
        case CapsuleAxis::z:
            capsule = std::make_unique<btCapsuleShapeZ>(r, straight);
            break;
    }
    state.setShape(std::move(capsule), center * gameObject().scale(),
                   pi * r * r * straight + 4.0f / 3.0f * pi * r * r * r);
}

// Each early return leaves the state without a shape, so ensureShape gives null. The point limit
// is checked before the mesh is built, to spare that work.
void MeshCollider::buildShape(physics::ColliderState& state) const {
    const auto* profile = gameObject().getComponent<TrackProfile>();
    if (!profile) {
        log(LogLevel::error, "{}: a MeshCollider needs a TrackProfile on the same object",
            describe());
        return;
    }
    if (profile->points.size() > TrackProfile::maxPoints) {
        log(LogLevel::error, "{}: the TrackProfile has {} points, at most {} can be built",
            describe(), profile->points.size(), TrackProfile::maxPoints);
        return;
    }
    const TrackMesh mesh = profile->buildMesh();
    if (mesh.triangleCount() == 0) {
        log(LogLevel::error, "{}: the TrackProfile has {} points, at least 2 are needed",
            describe(), profile->points.size());
        return;
    }
    state.setMesh(mesh, gameObject().scale());
}

}  // namespace kv
