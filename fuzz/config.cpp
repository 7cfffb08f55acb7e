// The deployment config file (TOML) through the config reader.
#include <cstddef>
#include <cstdint>

#include "app/config.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = kv::fuzz::writeInput("korvane.toml", data, size);
    try {
        korvane::loadConfig(file);
    } catch (const korvane::ConfigError&) {
        // A refused file is the reader doing its job.
    }
    return 0;
}
