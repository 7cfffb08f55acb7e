// The live scene: every object, lookups, creation, deferred destruction,
// template copies and scene loading. Behaviours reach it through kv::world()
// (platform/core/current.h) or their object's world().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world_host.h"

namespace kv {

class PhysicsWorld;
class Scheduler;
struct GameTime;
struct SceneBatch;

class World {
  public:
    // The scheduler, clock and host outlive the world.
    World(Scheduler& scheduler, GameTime& time, WorldHost& host);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new empty object, live at once (active, at the origin).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Destruction happens at the end of the frame; references read absent from then on.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Marks a root object (and so its children) to survive scene loads.
    void keepAcrossLoads(GameObject* object);

    // Lookups find active objects only. find() takes a name or a path ("Canvas/PausePanel").
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Any object, active or not, by path from its root.
    GameObject* findByPath(std::string_view path) const;
    // The first live behaviour (or component) of a type, active or not, in creation order.
    template <class T>
    T* findFirst() const;
    Component* findFirst(const TypeInfo& type) const;

    // Copies a template at a pose; the copy's creation steps run before this returns
    // and its set-ups before its first tick. Throws SceneError on a bad template.
    GameObject* instantiate(const TemplateAsset& templ, const Vec3& position, const Quat& rotation);

    // Scene loads happen at the end of the frame. Unknown names and numbers are
    // errors reported when the load is carried out.
    void loadScene(const std::string& name);
    void loadScene(int buildNumber);
    int activeSceneNumber() const { return activeScene_; }
    const std::string& activeSceneName() const;
    const std::vector<std::string>& sceneList() const { return sceneList_; }
    // Loads a scene now (start-up and tests). Throws SceneError; the current
    // scene is kept when the new one fails to load.
    void loadSceneNow(const std::string& name);
    // Loads a scene file by path, outside the scene list (test fixtures).
    void loadSceneFile(const std::string& file);

    const LayerTable& layers() const { return layers_; }
    Scheduler& scheduler() { return scheduler_; }
    GameTime& time() { return time_; }
    PhysicsWorld* physics() { return host_.physics(); }
    const std::string& assetsRoot() const { return assetsRoot_; }
    // Root objects, in creation order.
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- engine side ----
    void setAssets(std::string assetsRoot, LayerTable layers, std::vector<std::string> sceneList);
    // Makes a validated batch live: registers, builds, runs creation steps.
    void commit(SceneBatch& batch);
    void runPendingSetUps();
    // Calls `entry` on every ticking behaviour (active, enabled, set up), in creation order.
    void forEachTicking(const char* entryName, void (Behaviour::*entry)());
    // A new overlap: onTriggerEntry on the behaviours of both objects, trigger's side first.
    void deliverTriggerEntry(GameObject& triggerObject, Collider& trigger, GameObject& otherObject,
                             Collider& other);
    void finishFrame();  // destructions, then a pending scene load
    void componentAdded(Component* component);
    void activationChanged(GameObject* object);
    bool isLive(const GameObject* object) const;
    // Runs one entry point of a behaviour; a failure skips the rest of it and is logged once.
    template <class F>
    void callEntry(Behaviour& behaviour, const char* entryName, F&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            reportFailure(behaviour, entryName, e);
        }
    }
    void reportFailure(Behaviour& behaviour, const char* entryName, const std::exception& e);
    std::unique_ptr<GameObject> makeObject(std::string name);

  private:
    // Creation orders kept for the components of a deferred copy, more than a file can hold.
    static constexpr uint64_t ordersOfADeferredCopy = uint64_t(1) << 20;

    void updateActivation(GameObject* object, bool parentActive);
    // Builds a deferred copy in place, as if it had been built at load: its objects follow it
    // and its components take the creation orders kept for them.
    void buildDeferredCopy(GameObject* shell);
    // Each component's build step, lowest build order first, file order among equals.
    static void buildInOrder(std::vector<Component*>& components);
    // Behaviours run in creation order.
    void addBehaviour(Behaviour* behaviour);
    void activateComponent(Component* component);
    void deactivateComponent(Component* component);
    void freeObject(GameObject* object);
    void unloadScene();
    void carryOutSceneLoad();

    Scheduler& scheduler_;
    GameTime& time_;
    WorldHost& host_;
    std::string assetsRoot_;
    LayerTable layers_;
    std::vector<std::string> sceneList_;
    int activeScene_ = -1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
    uint64_t nextOrder_ = 1;
    size_t tickIndex_ = 0;  // the behaviour forEachTicking is at
    bool ticking_ = false;
    std::vector<Ref<Behaviour>> pendingSetUps_;
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::optional<std::string> pendingSceneName_;
    std::optional<int> pendingSceneNumber_;
    std::vector<std::pair<const ObjectCell*, std::string>> reportedFailures_;
};

template <class T>
T* World::findFirst() const {
    for (const auto& object : objects_)
        if (!object->destroyed())
            if (T* t = object->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace kv
