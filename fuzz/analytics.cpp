// The analytics database (analytics.db in the data folder) opened by the desktop's analytics
// service as the game opens it, then the events of a short attempt written to it.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/services/sim/sim_analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A database it cannot use is moved aside or leaves the events waiting in memory; only a
    // crash or a hang is a finding.
    kv::SimAnalytics analytics(kv::fuzz::writeOnlyInput("analytics.db", data, size));
    analytics.levelStart(3);
    analytics.customEvent("LevelRespawn", {{"Level", 3}});
    analytics.levelFail(3);
    return 0;
}
