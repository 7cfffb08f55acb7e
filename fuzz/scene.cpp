// Scene files through the scene loader, against the shipped assets (so the templates,
// materials and textures a scene names resolve as in the game).
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kv::Engine engine(KORVANE_SOURCE_DIR "/assets");
    const auto file = kv::fuzz::writeInput("scene.json", data, size);
    try {
        kv::SceneLoader(engine.world()).loadScene(file.string());
    } catch (const kv::SceneError&) {
        // A refused file is the reader doing its job.
    }
    return 0;
}
