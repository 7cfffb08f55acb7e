// The engine core alone: one frame of a scene with 1,000 ticking objects, 100
// pending delayed calls and 100 waiting routines; and loading a scene file of
// 1,000 objects. Prints median and p99.
#include <filesystem>
#include <fstream>
#include <string>

#include "../common/timing.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_loader.h"

namespace kv::bench {
namespace {

// A behaviour with a little work in each tick, as a game object would have.
class Spinner : public Behaviour {
  public:
    float speed = 90;
    float angle = 0;
    void tick() override {
        angle += speed * time().delta;
        gameObject().setLocalRotation(glm::angleAxis(glm::radians(angle), Vec3(0, 0, 1)));
    }
};

// Keeps one delayed call always pending.
class Repeater : public Behaviour {
  public:
    int calls = 0;
    void setUp() override { invoke("Again", 0.5f); }
    void Again() {
        ++calls;
        invoke("Again", 0.5f);
    }
};

// A routine that always waits.
class Waiter : public Behaviour {
  public:
    void setUp() override { startRoutine(Loop()); }
    Routine Loop() {
        for (;;) co_await waitSeconds(0.25f);
    }
};

}  // namespace
}  // namespace kv::bench

using namespace kv;
using namespace kv::bench;

KV_TYPE(Spinner) {
    t.field("speed", &Spinner::speed);
}
KV_TYPE(Repeater) {
    t.op("Again", &Repeater::Again);
}
KV_TYPE(Waiter) {}

int main() {
    setLogLevel(LogLevel::warn);
    const std::string assets = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/core/assets";

    // A 1,000-object scene file: a hundred groups of ten, each with a spinner.
    const auto sceneFile = std::filesystem::temp_directory_path() / "korvane-bench-1000.json";
    {
        std::ofstream out(sceneFile);
        out << "{\"format\": 1, \"objects\": [";
        for (int g = 0; g < 100; ++g) {
            out << (g ? "," : "") << "{\"name\": \"Group" << g << "\", \"position\": [" << g
                << ", 0, 0], \"children\": [";
            for (int i = 0; i < 9; ++i)
                out << (i ? "," : "") << "{\"name\": \"Item" << i
                    << "\", \"tag\": \"Prop\", \"euler\": [0, 0, " << i * 10
                    << "], \"components\": [{\"type\": \"Spinner\", \"speed\": " << 30 + i << "}]}";
            out << "], \"components\": [{\"type\": \"Spinner\"}]}";
        }
        out << "]}";
    }

    Engine engine(assets);
    Samples load;
    for (int i = 0; i < 30; ++i)
        load.time([&] { engine.world().loadSceneFile(sceneFile.string()); });

    for (int i = 0; i < 100; ++i) engine.world().createObject("Repeater")->addComponent<Repeater>();
    for (int i = 0; i < 100; ++i) engine.world().createObject("Waiter")->addComponent<Waiter>();
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60);  // set-ups, warm caches

    Samples frames;
    for (int i = 0; i < 5000; ++i) frames.time([&] { engine.runFrame(1.0f / 60); });

    std::printf("engine: %zu objects, %zu pending delayed calls, %zu waiting routines\n",
                engine.world().objects().size(), engine.scheduler().pendingCalls(),
                engine.scheduler().liveRoutines());
    frames.print("frame (1,000 ticking objects)");
    load.print("load scene file of 1,000 objects", "ms", 0.001);
    std::printf("peak memory %.1f MB\n", peakMemoryMb());
    std::filesystem::remove(sceneFile);
    return 0;
}
