/*
 * Installs a recording device as the current one while it lives, and polls a condition with an
 * optional step between checks.
 */
#include "platform/services/services_fixture.h"

#include <chrono>

#include "platform/core/current.h"

namespace kv::test {

NotingDevice::NotingDevice() {
    setDevice(this);
}

NotingDevice::~NotingDevice() {
    setDevice(nullptr);
}

bool NotingDevice::openAddress(const std::string& address) {
    std::lock_guard lock(mutex_);
    opened_.push_back(address);
    return true;
}

std::vector<std::string> NotingDevice::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

bool waitFor(const std::function<bool()>& done, const std::function<void()>& step) {
    // 2000 rounds with a 2 ms sleep: at least 4 s before giving up, plus the time the steps take.
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        if (step) step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace kv::test
