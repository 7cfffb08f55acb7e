// The desktop as the device: reachability is a setting that automation can switch
// while the game runs, web addresses and data-folder folders are handed to the
// desktop's opener (xdg-open), and every one the game opened is remembered. With a
// notice to report to, every web address tapped answers the player: opened in the
// browser, or why it could not be (offline, no opener, the opener failed).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/services/automation.h"
#include "platform/services/device.h"
#include "platform/services/player_notice.h"
#include "platform/services/sim/sim_settings.h"

namespace kv {

class DesktopDevice final : public Device, public AutomatedDevice {
  public:
    explicit DesktopDevice(const SimDeviceSettings& settings);

    bool isOnline() const override { return online_; }
    // Safe from any thread.
    void setOnline(bool online) override { online_ = online; }

    // Where the answer to each web address goes from now on; null: nowhere. An opener
    // that fails later reports to the notice of that moment, never to one taken away.
    void reportTo(PlayerNotice* notice);

    // Refuses (logged, false) anything webAddressProblem() finds wrong, and anything
    // while offline; otherwise records it and, with startOpener, starts the opener on
    // it without waiting.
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
    // `address` set: a web address, whose answer goes to the notice.
    bool startOpener(const std::string& target, bool isAddress);

    SimDeviceSettings settings_;
    std::atomic<bool> online_;
    std::atomic<bool> quit_ = false;
    mutable std::mutex openedMutex_;
    std::vector<std::string> opened_;
    // Shared with the threads that wait for openers, which may outlive the device.
    struct Reports {
        std::mutex mutex;
        PlayerNotice* notice = nullptr;
        void post(std::string text);
    };
    std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
};

}  // namespace kv
