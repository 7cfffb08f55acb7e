// Template and level files through the scene loader, copied into the world as the game
// places a level or a bike, against the shipped assets.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kv::Engine engine(KORVANE_SOURCE_DIR "/assets");
    // Templates are cached by path, and every input is written to the same one.
    kv::SceneLoader::clearCache();
    const auto file = kv::fuzz::writeInput("template.json", data, size);
    try {
        kv::SceneLoader(engine.world())
            .loadTemplate(file.string(), kv::Vec3(1, 2, 0), kv::identityQuat());
    } catch (const kv::SceneError&) {
        // A refused file is the reader doing its job.
    }
    return 0;
}
