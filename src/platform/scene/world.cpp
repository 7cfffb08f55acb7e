/*
 * Owns the live scene objects and moves them through their lives: committed, built, activated, set
 * up, ticked, freed. New objects arrive in batches through commit, which gives creation orders,
 * builds components and then runs the creation hooks. Behaviours also sit in a list sorted by
 * creation order, which the tick passes walk by index. Destruction and scene changes requested by
 * name or number are only queued; finishFrame carries them out, outside any tick pass: components
 * first, then objects, then the scene. A scene's file is read whole before the current scene is
 * unloaded, so a SceneError leaves the current one in place.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scheduler.h"

namespace kv {

World::World(Scheduler& scheduler, GameTime& time, WorldHost& host)
    : scheduler_(scheduler), time_(time), host_(host) {}

World::~World() {
    // Everything goes, persistent objects too; hooks run as for a scene unload.
    std::vector<GameObject*> all;
    for (const auto& o : objects_)
        if (!o->parent()) all.push_back(o.get());
    // Roots are gathered first because the hooks run by freeObject may add to objects_, which
    // would break a loop over it.
    for (GameObject* root : all) freeObject(root);
    std::erase_if(objects_, [](const auto& o) { return o->destroyed(); });
}

// The position of a name in sceneList is the number that loadScene(int) takes.
void World::setAssets(std::string assetsRoot, LayerTable layers,
                      std::vector<std::string> sceneList) {
    assetsRoot_ = std::move(assetsRoot);
    layers_ = std::move(layers);
    sceneList_ = std::move(sceneList);
}

std::unique_ptr<GameObject> World::makeObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

// built_ turns true in commit or buildDeferredCopy and false again in freeObject. The pointer must
// still point to an existing object.
bool World::isLive(const GameObject* object) const {
    // Staging objects of a loader belong to the world only once committed.
    return object->built_;
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    SceneBatch batch;
    auto object = makeObject(std::move(name));
    GameObject* raw = object.get();
    // Both links are made before commit, which reads the parent's activity to work out the new
    // object's own.
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    batch.objects.push_back(std::move(object));
    batch.roots.push_back(raw);
    commit(batch);
    return raw;
}

// Parents must come before their children in the batch, since each object's activity is worked out
// from its parent's finished value. Objects enter objects_ before any hook runs, so hooks can
// already find them.
void World::commit(SceneBatch& batch) {
    std::vector<GameObject*> added;
    for (auto& object : batch.objects) {
        added.push_back(object.get());
        objects_.push_back(std::move(object));
    }
    batch.objects.clear();
    for (GameObject* o : added) {
        KV_ASSERT(!o->built_, "{} committed to the world twice", o->path());
        o->built_ = true;
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        for (const auto& c : o->components_) c->order_ = nextOrder_++;
        // A block of orders is kept for the contents still to be built. With nextOrder_ at 10 and
        // two components on the shell, those take 10 and 11, and the copy starts at 12. However
        // late it is built, its behaviours then tick before those of objects committed after it.
        if (o->deferred_) {
            o->deferred_->firstOrder = nextOrder_;
            nextOrder_ += ordersOfADeferredCopy;
        }
    }
    std::vector<Component*> components;
    for (GameObject* o : added)
        for (const auto& c : o->components_) components.push_back(c.get());
    // The whole batch is built before the first creation hook, so an onCreate never meets a
    // component of its own batch that has not had onBuilt.
    buildInOrder(components);
    for (GameObject* o : added)
        for (const auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) addBehaviour(b);
    // Creation steps, object by object in file order.
    for (GameObject* o : added) {
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Activity is read again for each component, because the hook of an earlier one may
            // have hidden the object.
            if (c->enabled_ && o->activeInHierarchy_) activateComponent(c);
        }
    }
}

// Keeps behaviours_ sorted by creation order, searching from the end because new behaviours
// usually belong there. Emptied slots are stepped over. Adding order 5 to the orders 3, 7, empty,
// 9 passes 9, the empty slot and 7, and inserts at index 1. If 7 was ticking at index 1,
// tickIndex_ becomes 2 and still points to it.
void World::addBehaviour(Behaviour* behaviour) {
    KV_ASSERT(behaviour->creationOrder() > 0, "{} joins the tick order before its creation order",
              behaviour->describe());
    size_t at = behaviours_.size();
    while (at > 0 && (!behaviours_[at - 1] ||
                      behaviours_[at - 1]->creationOrder() > behaviour->creationOrder()))
        --at;
    behaviours_.insert(behaviours_.begin() + long(at), behaviour);
    // A behaviour put before the one ticking now must not make that one tick twice.
    if (ticking_ && at <= tickIndex_) ++tickIndex_;
}

void World::buildDeferredCopy(GameObject* shell) {
    // Moving the description out clears deferred_, so the build is tried once: after a failure,
    // later activations find nothing to build and the shell stays empty.
    const std::shared_ptr<DeferredCopy> copy = std::move(shell->deferred_);
    SceneBatch batch;
    try {
        batch = SceneLoader(*this).loadDeferredCopy(*shell, *copy);
    } catch (const SceneError& e) {
        log(LogLevel::error, "{} (the copy of {} at {} {}) is left empty: {}", shell->path(),
            copy->file, copy->usedFrom, copy->usedAt, e.what());
        return;
    }
    std::vector<Component*> components;
    // Components the shell had before are already built; they keep their orders and must not get
    // onBuilt a second time.
    for (const auto& c : shell->components_)
        if (!c->built_) components.push_back(c.get());
    for (const auto& o : batch.objects) {
        o->built_ = true;
        o->activeInHierarchy_ = false;  // the activation under way switches them on
        for (const auto& c : o->components_) components.push_back(c.get());
    }
    // The children go right after the shell, which must already be in objects_, so that searches,
    // which take the first match, meet them in the place they would have had if built at load.
    const auto place = std::find_if(objects_.begin(), objects_.end(),
                                    [&](const auto& o) { return o.get() == shell; });
    objects_.insert(place + 1, std::make_move_iterator(batch.objects.begin()),
                    std::make_move_iterator(batch.objects.end()));
    // A file changed since the load may bring more than was kept: those come last.
    uint64_t order = copy->firstOrder;
    if (components.size() > ordersOfADeferredCopy) {
        order = nextOrder_;
        nextOrder_ += components.size();
    }
    // Orders follow the shell's components first, then each child's, and are given before
    // buildInOrder rearranges the list, so build order does not affect tick order.
    for (Component* c : components) c->order_ = order++;
    buildInOrder(components);
    for (Component* c : components)
        if (auto* b = dynamic_cast<Behaviour*>(c)) addBehaviour(b);
}

// The sort is stable: components with equal buildOrder are built in the order they were listed.
void World::buildInOrder(std::vector<Component*>& components) {
    std::stable_sort(
        components.begin(), components.end(),
        [](const Component* a, const Component* b) { return a->buildOrder() < b->buildOrder(); });
    for (Component* c : components) {
        c->built_ = true;
        c->onBuilt();
    }
}

// The same steps as commit, for one component joining a live object: the order must be set before
// addBehaviour, and onBuilt must run before any activation hook.
void World::componentAdded(Component* component) {
    component->order_ = nextOrder_++;
    component->built_ = true;
    component->onBuilt();
    if (auto* b = dynamic_cast<Behaviour*>(component)) addBehaviour(b);
    if (component->isActiveAndEnabled()) activateComponent(component);
}

void World::activationChanged(GameObject* object) {
    const bool parentActive = !object->parent_ || object->parent_->activeInHierarchy_;
    updateActivation(object, parentActive);
}

void World::updateActivation(GameObject* object, bool parentActive) {
    const bool now = parentActive && object->activeSelf_ && !object->destroyed_;
    // The copy is built before the loops below, so they activate its new components and go down
    // into its new children in this same call.
    if (now && object->deferred_) buildDeferredCopy(object);
    object->activeInHierarchy_ = now;
    // Both loops go by index and read the size each time, since hooks can add components or
    // children while they run.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        const bool shouldRun = now && c->enabled_;
        if (shouldRun && !c->activeNow_) activateComponent(c);
        if (!shouldRun && c->activeNow_) deactivateComponent(c);
    }
    for (size_t i = 0; i < object->children_.size(); ++i)
        updateActivation(object->children_[i], now);
}

void World::activateComponent(Component* component) {
    if (component->activeNow_) return;
    // Set before any hook, so a nested activation started from onCreate or onEnable returns at
    // once instead of running the hooks twice.
    component->activeNow_ = true;
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) {
        component->onActivated();
        return;
    }
    // onCreate runs once in a behaviour's life, at its first activation; onEnable runs at every
    // activation. setUp is only queued here and runs later, from runPendingSetUps.
    if (!b->created_) {
        b->created_ = true;
        callEntry(*b, "onCreate", [b] { b->onCreate(); });
        if (!b->isActiveAndEnabled() || !b->activeNow_) return;  // it hid or destroyed itself
    }
    callEntry(*b, "onEnable", [b] { b->onEnable(); });
    if (!b->setUpDone_ && !b->setUpQueued_) {
        b->setUpQueued_ = true;
        pendingSetUps_.emplace_back(b);
    }
}

// Routines are stopped after onDisable, so one started inside that hook ends too. Only routines
// end here: delayed calls already queued with the scheduler stay queued while their behaviour
// exists.
void World::deactivateComponent(Component* component) {
    if (!component->activeNow_) return;
    component->activeNow_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        callEntry(*b, "onDisable", [b] { b->onDisable(); });
        // Hiding an object ends its timed routines.
        scheduler_.stopRoutinesOf(b);
    } else {
        component->onDeactivated();
    }
}

void World::runPendingSetUps() {
    // Set-ups queued by a setUp go into the emptied list and run in the next round of this same
    // call, so the queue is empty on return.
    while (!pendingSetUps_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingSetUps_);
        for (const auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour hidden before its turn is queued again at
            // its next activation rather than losing its setUp.
            b->setUpQueued_ = false;
            if (b->setUpDone_ || !b->activeNow_ || b->gameObject().destroyed_) continue;
            b->setUpDone_ = true;
            callEntry(*b, "setUp", [b] { b->setUp(); });
        }
    }
}

void World::forEachTicking(const char* entryName, void (Behaviour::*entry)()) {
    // Index loop: behaviours created meanwhile wait for their set-up; one put before the
    // current one moves the index on (addBehaviour).
    KV_ASSERT(!ticking_, "the {} pass started inside another pass over the behaviours", entryName);
    ticking_ = true;
    for (tickIndex_ = 0; tickIndex_ < behaviours_.size(); ++tickIndex_) {
        Behaviour* b = behaviours_[tickIndex_];
        if (!b || !b->setUpDone_ || !b->activeNow_) continue;
        callEntry(*b, entryName, [b, entry] { (b->*entry)(); });
    }
    ticking_ = false;
}

void World::deliverTriggerEntry(GameObject& triggerObject, Collider& trigger,
                                GameObject& otherObject, Collider& other) {
    // Each side receives the other's collider. activeNow_ is tested just before each call, so a
    // behaviour switched off by an earlier handler is passed over.
    auto deliver = [this](GameObject& to, Collider& otherCollider) {
        for (size_t i = 0; i < to.components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(to.components_[i].get());
            if (!b || !b->activeNow_ || to.destroyed_) continue;
            callEntry(*b, "onTriggerEntry", [&] { b->onTriggerEntry(otherCollider); });
        }
    };
    // Destruction is deferred to the end of the frame, so both sides are still here.
    KV_ASSERT(isLive(&triggerObject) && isLive(&otherObject),
              "a trigger entry between {} and {} after one of them was freed", triggerObject.path(),
              otherObject.path());
    deliver(triggerObject, other);
    deliver(otherObject, trigger);
}

// The key is the behaviour and the entry point, not the message: a second, different exception
// from the same entry point is not logged. The absent fields are read now, after the throw, so a
// reference lost or filled in between shows its present state.
void World::reportFailure(Behaviour& behaviour, const char* entryName, const std::exception& e) {
    // Logged once per behaviour and entry point; the rest of the entry point was skipped.
    const ObjectCell* key = behaviour.cell().get();
    const auto seen =
        std::find_if(reportedFailures_.begin(), reportedFailures_.end(),
                     [&](const auto& r) { return r.first == key && r.second == entryName; });
    if (seen != reportedFailures_.end()) return;
    reportedFailures_.emplace_back(key, entryName);
    // A missing reference names the behaviour's reference fields that are absent now.
    std::string absent;
    if (dynamic_cast<const MissingReference*>(&e)) {
        for (const FieldInfo& field : behaviour.typeInfo().fields) {
            if (field.kind != FieldKind::object && field.kind != FieldKind::component) continue;
            if (!std::get<Object*>(field.get(&behaviour)))
                absent += (absent.empty() ? "" : ", ") + field.name;
        }
    }
    log(LogLevel::error, "{} {}: {}{}", behaviour.describe(), entryName, e.what(),
        absent.empty() ? "" : " (absent: " + absent + ")");
}

// Only queues the request: destroyed_ stays false and the object keeps running until finishFrame.
// Asking twice is harmless, since the second entry is skipped there.
void World::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    pendingObjectDestroys_.emplace_back(object);
}

void World::destroy(Component* component) {
    if (!component) return;
    pendingComponentDestroys_.emplace_back(component);
}

// The mark goes on the topmost ancestor because unloadScene looks only at roots; the whole tree
// therefore stays, not just this object.
void World::keepAcrossLoads(GameObject* object) {
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

// Runs the closing hooks for a whole subtree but releases no memory; callers erase the destroyed
// objects from objects_ afterwards. Children are finished before their parent's components. Within
// an object, all components are deactivated before the first onDestroying.
void World::freeObject(GameObject* object) {
    if (object->destroyed_ && !object->built_) return;
    object->destroyed_ = true;
    for (size_t i = 0; i < object->children_.size(); ++i) freeObject(object->children_[i]);
    for (auto& c : object->components_) {
        if (c->activeNow_) deactivateComponent(c.get());
    }
    for (auto& c : object->components_) {
        c->onDestroying();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // The slot is emptied, not erased, so the other behaviours keep their indices; callers
            // remove the empty slots later.
            std::replace(behaviours_.begin(), behaviours_.end(), b,
                         static_cast<Behaviour*>(nullptr));
            scheduler_.stopRoutinesOf(b);
        }
    }
    object->built_ = false;
    object->activeInHierarchy_ = false;
}

void World::finishFrame() {
    KV_ASSERT(!ticking_, "destructions carried out while the behaviours tick");
    // The size is read each time, so component destructions queued by these hooks are carried out
    // in the same loop.
    for (size_t i = 0; i < pendingComponentDestroys_.size(); ++i) {
        Component* c = pendingComponentDestroys_[i].get();
        if (!c) continue;  // already gone (destroyed twice)
        GameObject* owner = c->owner_;
        KV_ASSERT(owner, "a {} destroyed with no object", c->typeInfo().name);
        if (c->activeNow_) deactivateComponent(c);
        c->onDestroying();
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            std::replace(behaviours_.begin(), behaviours_.end(), b,
                         static_cast<Behaviour*>(nullptr));
            scheduler_.stopRoutinesOf(b);
        }
        std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
    }
    pendingComponentDestroys_.clear();

    if (!pendingObjectDestroys_.empty()) {
        // The queue is taken over first, so objects that hooks ask to destroy meanwhile wait for
        // the next finishFrame.
        auto destroys = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (const auto& ref : destroys) {
            GameObject* o = ref.get();
            if (!o || o->destroyed_) continue;
            // Unlinked first, because a surviving parent would otherwise keep a pointer to an
            // object erased below.
            if (o->parent_) std::erase(o->parent_->children_, o);
            o->parent_ = nullptr;
            freeObject(o);
        }
        std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    }
    std::erase(behaviours_, nullptr);
    if (pendingSceneName_ || pendingSceneNumber_) carryOutSceneLoad();
}

namespace {

// Whether `object` is at `path`; its own name is compared first, so most objects are passed
// over without making their paths.
bool isAt(const GameObject& object, std::string_view path) {
    // For "Room/Door/Handle" the name compared first is "Handle"; a path with no slash is compared
    // whole.
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return object.name() == name && object.path() == path;
}

}  // namespace

// A text with a slash is matched as a full path, otherwise as a bare name at any depth. Inactive
// objects are skipped, and the first match in objects_ order wins.
GameObject* World::find(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        if (isPath ? isAt(*o, nameOrPath) : o->name_ == nameOrPath) return o.get();
    }
    return nullptr;
}

// Unlike find, this also returns inactive objects.
GameObject* World::findByPath(std::string_view path) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && isAt(*o, path)) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
    return found;
}

// Matches the exact runtime type, so a component of a derived class is not found when its base is
// asked for. Inactive objects count too.
Component* World::findFirst(const TypeInfo& type) const {
    for (const auto& o : objects_) {
        if (o->destroyed_) continue;
        for (const auto& c : o->components_) {
            const Component& component = *c;
            if (std::type_index(typeid(component)) == type.cppType) return c.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
    return out;
}

// By the time the root is returned, commit has already run the creation hooks of its active parts;
// setUp is still to come. A SceneError from the loader passes to the caller with nothing added to
// the world.
GameObject* World::instantiate(const TemplateAsset& templ, const Vec3& position,
                               const Quat& rotation) {
    SceneBatch batch = SceneLoader(*this).loadTemplate(templ.path, position, rotation);
    KV_ASSERT(!batch.roots.empty(), "the template {} loaded with no root object", templ.path);
    GameObject* root = batch.roots.front();
    commit(batch);
    return root;
}

// Each form clears the other, so the last request before finishFrame wins.
void World::loadScene(const std::string& name) {
    pendingSceneName_ = name;
    pendingSceneNumber_.reset();
}

void World::loadScene(int buildNumber) {
    pendingSceneNumber_ = buildNumber;
    pendingSceneName_.reset();
}

const std::string& World::activeSceneName() const {
    static const std::string none;
    // A negative index means no listed scene, as after loadSceneFile; the static empty string
    // gives the returned reference something lasting to point to.
    return activeScene_ >= 0 ? sceneList_[activeScene_] : none;
}

void World::carryOutSceneLoad() {
    std::string name;
    if (pendingSceneNumber_) {
        const int n = *pendingSceneNumber_;
        // The request is cleared before loading, so one made by a hook during the load is kept for
        // the next finishFrame. With three scenes, 0 to 2 are accepted; 3 is logged and the
        // current scene stays.
        pendingSceneNumber_.reset();
        if (n < 0 || n >= int(sceneList_.size())) {
            log(LogLevel::error, "no scene number {} in the scene list (0..{})", n,
                int(sceneList_.size()) - 1);
            return;
        }
        name = sceneList_[n];
    } else {
        name = *pendingSceneName_;
        pendingSceneName_.reset();
    }
    try {
        loadSceneNow(name);
    } catch (const SceneError& e) {
        log(LogLevel::error, "scene \"{}\" not loaded: {}", name, e.what());
    }
}

void World::loadSceneNow(const std::string& name) {
    const auto it = std::find(sceneList_.begin(), sceneList_.end(), name);
    if (it == sceneList_.end())
        throw SceneError("scenes/manifest.json", "/scenes", "no scene named \"" + name + "\"");
    // Read and check the whole file before the current scene goes.
    SceneBatch batch = SceneLoader(*this).loadScene("scenes/" + name + ".json");
    unloadScene();
    // Set between unload and commit: closing hooks still see the old scene's name, creation hooks
    // the new one. Physics is reset in the same gap, after the old objects are freed and before
    // new ones arrive.
    activeScene_ = int(it - sceneList_.begin());
    host_.resetPhysics();
    commit(batch);
    host_.sceneLoaded();
}

// Loads a file that need not be in the scene list, at once rather than at the end of the frame. A
// SceneError goes to the caller, with the current scene untouched.
void World::loadSceneFile(const std::string& file) {
    SceneBatch batch = SceneLoader(*this).loadScene(file);
    unloadScene();
    activeScene_ = -1;
    host_.resetPhysics();
    commit(batch);
    host_.sceneLoaded();
}

void World::unloadScene() {
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    // roots() returns a separate list, so hooks that add objects during the unload do not disturb
    // this loop.
    for (GameObject* root : roots())
        if (!root->persistent_) freeObject(root);
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    std::erase(behaviours_, nullptr);
}

}  // namespace kv
