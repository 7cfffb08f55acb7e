// The player's ghost switch (ghost.toml in the data folder) through its reader.
#include <cstddef>
#include <cstdint>

#include "app/ride/ghost_setting_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file it cannot use shows the ghost; only a crash or a hang is a finding.
    const auto file = kv::fuzz::writeInput("ghost.toml", data, size);
    korvane::GhostSettingFile setting(file.parent_path());
    (void)setting.shown();
    return 0;
}
