// Deployment values: window, sound, advert registrations and simulated advert behaviour, the
// simulated device, web addresses, analytics and the default controls. The member initialisers are
// the defaults, and the shipped config/korvane.toml states exactly these values.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/input/control_map.h"
#include "platform/services/video_ads.h"

namespace korvane {

// Simulated: the desktop's advert network and video service, which draw their own adverts.
enum class AdvertMode { simulated, off };

struct WindowConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int targetFps = 60;
    bool operator==(const WindowConfig&) const = default;
};

struct AudioConfig {
    double masterVolume = 1.0;  // 0 to 1
    bool operator==(const AudioConfig&) const = default;
};

// The registrations are the deployment's; the simulated network's behaviour is kept short so a
// desktop player is not held up: adverts load in half a second, an interstitial can be closed
// after 3 seconds and a video runs 5.
struct AdvertsConfig {
    AdvertMode mode = AdvertMode::simulated;
    std::string networkAppId = "sim-app-0001";
    std::string bannerUnitId = "sim-banner-0001";
    std::string interstitialUnitId = "sim-interstitial-0001";
    std::string videoGameId = "sim-video-0001";
    double loadSeconds = 0.5;
    bool fill = true;  // false: no advert or video ever loads
    double interstitialCloseSeconds = 3;
    double videoSeconds = 5;
    kv::ShowResult videoResult = kv::ShowResult::finished;  // what a video that runs out reports
    bool operator==(const AdvertsConfig&) const = default;
};

struct DeviceConfig {
    bool online = true;  // whether the simulated device reports the network as reachable
    bool operator==(const DeviceConfig&) const = default;
};

// Every address here must be an https:// address (platform/services/web_address.h).
struct LinksConfig {
    std::string storePage = "https://example.com/korvane/store";
    std::string developerPage = "https://example.com/korvane/developer";
    std::string privacyPage = "https://example.com/korvane/privacy";
    std::array<std::string, 4> otherGames = {
        "https://example.com/korvane/games/1", "https://example.com/korvane/games/2",
        "https://example.com/korvane/games/3", "https://example.com/korvane/games/4"};
    bool operator==(const LinksConfig&) const = default;
};

struct AnalyticsConfig {
    bool enabled = true;
    bool operator==(const AnalyticsConfig&) const = default;
};

struct Config {
    WindowConfig window;
    AudioConfig audio;
    AdvertsConfig adverts;
    DeviceConfig device;
    LinksConfig links;
    AnalyticsConfig analytics;
    kv::ControlMap controls =
        kv::defaultControls();  // before the player's own (app/player_controls.h)

    bool operator==(const Config&) const = default;
};

// The message names the file, the dotted key and, where they apply, the line and the expected type.
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a config file. Missing keys keep their defaults; a missing or unreadable file, a syntax
// error, an unknown section or key, a value of the wrong type or out of range, a web address
// that is not an https:// address, or a control binding that names no key or gamepad input or
// one another action has already, throw ConfigError.
Config loadConfig(const std::filesystem::path& file);

// Reads a file of a [controls] section alone (the player's saved controls): each action it names
// takes the bindings written there, the others keep theirs from `base`. Errors as loadConfig's.
kv::ControlMap loadControls(const std::filesystem::path& file, const kv::ControlMap& base);

}  // namespace korvane
