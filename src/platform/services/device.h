// What the game asks of the device beyond its window: network reachability, web
// addresses opened in the browser or store app, quitting, and the data folder.
// The debug log is kv::log (platform/core/log.h).
#pragma once

#include <filesystem>
#include <string>

namespace kv {

class Device {
  public:
    virtual ~Device() = default;
    // Whether the network is reachable (carrier data or a local network).
    virtual bool isOnline() const = 0;
    // Opens an https:// address in the browser or store app. Any other address is
    // refused (logged, false): nothing the game names becomes a command.
    virtual bool openAddress(const std::string& address) = 0;
    // Shows a folder of the data folder in the desktop's file manager.
    virtual void openFolder(const std::filesystem::path& folder) = 0;
    // Ends the app after the current frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    // The app's persistent data folder.
    virtual std::filesystem::path dataFolder() const = 0;
};

}  // namespace kv
