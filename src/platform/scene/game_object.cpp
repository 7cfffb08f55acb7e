/*
 * Stores each object's pose relative to its parent and derives the world pose by walking up the
 * parents on every read. Pose setters convert back to local values and bump the version of the
 * whole subtree. Changes of activity, parent or components reach the world only while the object
 * is live.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace kv {

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::count) throw std::out_of_range("layer out of range");
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_->isLive(this)) {
        world_->activationChanged(this);
    } else {
        // An object that is not live takes its state from the parent's flag as it stands now.
        activeInHierarchy_ = active && (!parent_ || parent_->activeInHierarchy_);
    }
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    // The world pose must be read before parent_ changes, because position() and rotation() are
    // computed through it.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    setPosition(worldPos);
    setRotation(worldRot);
    if (world_->isLive(this)) world_->activationChanged(this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // With the parent at (10, 0, 0) turned 90 degrees about y, a local (0, 0, 1) turns to (1, 0,
    // 0) and lands at (11, 0, 0).
    return parent_->position() + parent_->rotation() * localPosition_;
}

void GameObject::setPosition(const Vec3& world) {
    if (!parent_) {
        localPosition_ = world;
    } else {
        localPosition_ = glm::inverse(parent_->rotation()) * (world - parent_->position());
    }
    touchPose();
}

Quat GameObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void GameObject::setRotation(const Quat& world) {
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    touchPose();
}

void GameObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touchPose();
}

void GameObject::setLocalRotation(const Quat& q) {
    localRotation_ = q;
    touchPose();
}

void GameObject::touchPose() {
    ++poseVersion_;
    // The children's local poses stay as they were, but their world poses moved with this one.
    for (GameObject* child : children_) child->touchPose();
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    // The owner is set before the world hears of the component, so gameObject() already works
    // there.
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (world_->isLive(this)) world_->componentAdded(raw);
    return raw;
}

}  // namespace kv
