// The player's controls (controls.toml in the data folder) through the reader the game starts
// with.
#include <cstddef>
#include <cstdint>

#include "app/player_controls.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file it cannot use gives the default controls; only a crash or a hang is a finding.
    const auto file = kv::fuzz::writeInput("controls.toml", data, size);
    korvane::loadPlayerControls(file, kv::defaultControls());
    return 0;
}
