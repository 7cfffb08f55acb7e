#include "platform/engine/engine.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace kv {
namespace {

// A scene's name becomes "scenes/<name>.json" under the assets folder, so it must stay inside it.
bool namesAPlaceInsideTheAssets(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos) return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == ".." || part == ".") return false;
    return true;
}

std::vector<std::string> readSceneList(const std::string& file) {
    const nlohmann::json doc = readJsonFile(file, file, "the scene list");
    if (!doc.is_object()) throw SceneError(file, "", "expected a JSON object");
    if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"] != 1)
        throw SceneError(file, "/format", "expected format 1 (a number)");
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        throw SceneError(file, "/scenes", "expected an array of scene names");
    if (doc["scenes"].empty())
        throw SceneError(file, "/scenes", "expected at least one scene; the first is played first");
    std::vector<std::string> names;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& entry = doc["scenes"][i];
        const std::string at = "/scenes/" + std::to_string(i);
        if (!entry.is_string()) throw SceneError(file, at, "expected a scene name (text)");
        const auto name = entry.get<std::string>();
        if (!namesAPlaceInsideTheAssets(name))
            throw SceneError(file, at,
                             "scene name \"" + name +
                                 "\" must be a relative path inside assets/scenes/ "
                                 "(not empty, no \"..\", no backslash)");
        names.push_back(name);
    }
    return names;
}

}  // namespace

Engine::Engine(std::string assetsRoot, PhysicsFactory physics) : physicsFactory_(physics) {
    if (hasWorld()) throw std::logic_error("only one engine may exist at a time");
    LayerTable layers = LayerTable::load(assetsRoot + "/config/layers.json");
    auto scenes = readSceneList(assetsRoot + "/scenes/manifest.json");
    world_ = std::make_unique<World>(scheduler_, time_, static_cast<WorldHost&>(*this));
    world_->setAssets(std::move(assetsRoot), std::move(layers), std::move(scenes));
    resetPhysics();
    setCurrentWorld(world_.get());
}

Engine::~Engine() {
    world_.reset();  // components talk to the physics world while they go
    physics_.reset();
    setCurrentWorld(nullptr);
}

void Engine::addSystem(EngineSystem* system) {
    KV_ASSERT(system, "a null system added to the engine");
    KV_ASSERT(std::find(systems_.begin(), systems_.end(), system) == systems_.end(),
              "a system added to the engine twice would take two turns a frame");
    systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::resetPhysics() {
    physics_.reset();
    if (physicsFactory_) physics_ = physicsFactory_(world_->layers());
    physicsAccumulator_ = 0;
}

void Engine::sceneLoaded() {
    for (EngineSystem* s : systems_) s->sceneLoaded();
}

// The frame, in order (while a system holds the game, only 1, 6 and 8 run, and no
// scaled time passes):
//   1 platform events and UI pointer events (button handlers run here)
//   2 fixed steps: for each full physics step of scaled time, every physics tick,
//     then the physics world advances, then trigger entries are delivered
//   3 set-ups of new behaviours, then frame ticks
//   4 due delayed calls and timed routines
//   5 late ticks
//   6 overlays are collected, then the systems draw (cameras, world, UI, overlays)
//   7 routines waiting for the end of the frame
//   8 destructions, then a pending scene load
void Engine::runFrame(float realDelta) {
    KV_ASSERT(hasWorld() && &kv::world() == world_.get(),
              "a frame run by an engine whose world is not the current one");
    time_.held = std::any_of(systems_.begin(), systems_.end(),
                             [](const EngineSystem* s) { return s->holdsGame(); });
    time_.unscaledDelta = std::clamp(realDelta, 0.0f, time_.maxDelta);
    time_.delta = time_.held ? 0 : time_.unscaledDelta * time_.timeScale;
    time_.time += time_.delta;
    time_.unscaledTime += time_.unscaledDelta;
    World& w = *world_;

    for (EngineSystem* s : systems_) s->frameStart();
    if (time_.held) {
        // Only the platform runs: the systems' own input and drawing.
        for (EngineSystem* s : systems_) s->render();
        w.finishFrame();
        ++time_.frame;
        return;
    }

    w.runPendingSetUps();
    physicsAccumulator_ += time_.delta;
    const float frameDelta = time_.delta;
    // A tiny tolerance keeps 0.02 + 0.02 + 0.02 ... from losing a step to rounding.
    while (time_.fixedDelta > 0 && physicsAccumulator_ + 1e-7 >= time_.fixedDelta) {
        physicsAccumulator_ -= time_.fixedDelta;
        inPhysicsStep_ = true;
        time_.delta = time_.fixedDelta;
        w.forEachTicking("physicsTick", &Behaviour::physicsTick);
        inPhysicsStep_ = false;
        time_.delta = frameDelta;
        if (physics_) {
            physics_->step(time_.fixedDelta);
            physics_->deliverTriggerEntries(w);
        }
        w.runPendingSetUps();
    }

    w.runPendingSetUps();
    w.forEachTicking("tick", &Behaviour::tick);

    scheduler_.runDue(time_.time, time_.frame);

    w.forEachTicking("lateTick", &Behaviour::lateTick);

    w.forEachTicking("overlay", &Behaviour::overlay);
    for (EngineSystem* s : systems_) s->render();

    scheduler_.runEndOfFrame(time_.time, time_.frame);

    w.finishFrame();
    ++time_.frame;
}

}  // namespace kv
