// A level's best time kept without its ride (best/levelNN.time) through its reader.
#include <cstddef>
#include <cstdint>

#include "app/ride/best_time_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file it cannot use counts as no best time; only a crash or a hang is a finding.
    korvane::readBestTimeFile(kv::fuzz::writeInput("level01.time", data, size));
    return 0;
}
