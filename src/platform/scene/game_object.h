// A scene object: name, tag, physics layer, active flag, parent and children,
// a transform and its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

class World;
struct DeferredCopy;

class GameObject final : public Object {
  public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object under a new parent (null: a root), keeping its world pose.
    void setParent(GameObject* parent);
    GameObject* findChild(std::string_view name) const;
    // "Canvas/PausePanel": the names from the root down.
    std::string path() const;
    std::string describe() const override { return path(); }

    // World-space pose. Scale is local only (it does not compound into positions).
    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 scale() const { return scale_; }
    void setScale(const Vec3& s) { scale_ = s; }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    // Bumped whenever this object's pose changes, so cached children poses can be refreshed.
    unsigned poseVersion() const { return poseVersion_; }

    // Adds a component; it is built and activated at once.
    template <class T>
    T* addComponent();
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object's first, then its children's depth first (active or not).
    template <class T>
    T* getComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    World& world() const { return *world_; }
    // Freed by the world (its destruction has been carried out).
    bool destroyed() const { return destroyed_; }
    // A template copy of a scene that was inactive at load: its components and children are
    // built at its first activation.
    bool awaitsBuilding() const { return deferred_ != nullptr; }

  private:
    friend class World;
    friend class SceneLoader;
    GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    Component* attach(std::unique_ptr<Component> component);
    void touchPose();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool built_ = false;  // live in the world (not a loader's staging object)
    bool destroyed_ = false;
    bool persistent_ = false;  // survives scene loads
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_ = identityQuat();
    Vec3 scale_{1};
    unsigned poseVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<DeferredCopy> deferred_;  // until built
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (GameObject* child : children_)
        if (T* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(attach(std::make_unique<T>()));
}

}  // namespace kv
