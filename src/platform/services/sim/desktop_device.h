// The desktop as the device: reachability is a setting that automation can switch
// while the game runs, web addresses and data-folder folders are handed to the
// desktop's opener (xdg-open), and every one the game opened is remembered.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/services/automation.h"
#include "platform/services/device.h"
#include "platform/services/sim/sim_settings.h"

namespace kv {

class DesktopDevice final : public Device, public AutomatedDevice {
  public:
    explicit DesktopDevice(const SimDeviceSettings& settings);

    bool isOnline() const override { return online_; }
    // Safe from any thread.
    void setOnline(bool online) override { online_ = online; }

    // Refuses (logged, false) anything webAddressProblem() finds wrong; otherwise
    // records it and, with startOpener, starts the opener on it without waiting.
    bool openAddress(const std::string& address) override;
    // Only folders inside the data folder are opened; others are refused and logged.
    void openFolder(const std::filesystem::path& folder) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    std::filesystem::path dataFolder() const override { return settings_.dataFolder; }

    // Every address and folder accepted, in the order they were asked for.
    std::vector<std::string> opened() const override;

  private:
    void record(const std::string& target);
    // Starts the opener with `target` as its one argument; false when it could not start.
    bool startOpener(const std::string& target);

    SimDeviceSettings settings_;
    std::atomic<bool> online_;
    std::atomic<bool> quit_ = false;
    mutable std::mutex openedMutex_;
    std::vector<std::string> opened_;
};

}  // namespace kv
