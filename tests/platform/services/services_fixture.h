// What the tests of the simulated advert services share: settings that load at
// once, a device that notes the addresses it is asked to open, and bounded waits.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/device.h"
#include "platform/services/sim/sim_settings.h"

namespace kv::test {

inline SimAdvertSettings quickAdverts() {
    SimAdvertSettings settings;
    settings.loadSeconds = 0;
    settings.closeDelaySeconds = 0.5;
    settings.videoSeconds = 1;
    settings.storePage = "https://store.example/korvane";
    return settings;
}

// Notes the addresses opened and opens nothing; installed as kv::device() while it lives.
class NotingDevice final : public Device {
  public:
    NotingDevice();
    ~NotingDevice() override;
    bool isOnline() const override { return true; }
    bool openAddress(const std::string& address) override;
    void openFolder(const std::filesystem::path&) override {}
    void quit() override {}
    bool quitRequested() const override { return false; }
    std::filesystem::path dataFolder() const override { return {}; }
    std::vector<std::string> opened() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

// Calls `step` (sleeping a little between calls) until `done` holds, for at most
// a few seconds; returns whether it came true.
bool waitFor(const std::function<bool()>& done, const std::function<void()>& step = {});

}  // namespace kv::test
