// Ride files through the reader a replay checks them with before anything runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ride/ride_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        korvane::parseRide(text, "fuzz.ride");
    } catch (const korvane::RideFileError&) {
        // A refused ride is the reader doing its job.
    }
    return 0;
}
