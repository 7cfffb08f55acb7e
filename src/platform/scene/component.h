// A component: one part attached to a scene object (rigid body, collider, renderer,
// widget, behaviour...). Components are owned by their object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/object.h"

namespace kv {

class GameObject;
struct TypeInfo;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    // The registered type of this component ("RigidBody", "GUIController").
    const TypeInfo& typeInfo() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the scene.
    bool isActiveAndEnabled() const;

    std::string describe() const override;
    // The component's place in its world's creation order: later components read higher. A
    // template copy built at its first activation takes the places it would have had at load.
    uint64_t creationOrder() const { return order_; }

  protected:
    friend class World;
    friend class GameObject;
    friend class SceneLoader;

    // Called once all components of a batch (scene, template copy, or a single
    // addComponent) exist with their fields set and references resolved.
    // Lower buildOrder runs first: bodies before colliders before joints.
    virtual void onBuilt() {}
    virtual int buildOrder() const { return 100; }
    // The component became active in the scene (object active, component enabled), or stopped
    // being.
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    // Last call before the component is freed (its object is destroyed or its scene unloads).
    virtual void onDestroying() {}

  private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool built_ = false;
    bool activeNow_ = false;  // onActivated has run and onDeactivated not since
    uint64_t order_ = 0;
};

}  // namespace kv
