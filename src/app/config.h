// Deployment values: window, sound, advert registrations and simulated advert behaviour, web
// addresses, the share text and analytics. The member initialisers are the defaults, and the
// shipped config/korvane.toml states exactly these values.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kv {

// How the simulated advert service answers a request of one kind.
enum class SimResponse { fill, noFill, fail, offline };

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

struct AdsConfig {
    std::string networkAppId = "sim-app-0001";
    std::string bannerUnitId = "sim-banner-0001";
    std::string interstitialUnitId = "sim-interstitial-0001";
    std::string videoGameId = "sim-video-0001";
    std::string videoPlacement = "video";
    std::string rewardedPlacement = "rewardedVideo";
    bool testMode = true;
    SimResponse simBanner = SimResponse::fill;
    SimResponse simInterstitial = SimResponse::fill;
    SimResponse simVideo = SimResponse::fill;
    SimResponse simRewarded = SimResponse::fill;
    double simLoadSeconds = 0.5;
    bool operator==(const AdsConfig&) const = default;
};

struct LinksConfig {
    std::string storePage = "https://example.com/korvane/store";
    std::string developerPage = "https://example.com/korvane/developer";
    std::string privacyPage = "https://example.com/korvane/privacy";
    std::array<std::string, 4> otherGames = {
        "https://example.com/korvane/games/1", "https://example.com/korvane/games/2",
        "https://example.com/korvane/games/3", "https://example.com/korvane/games/4"};
    bool operator==(const LinksConfig&) const = default;
};

struct ShareConfig {
    std::string subject = "Korvane";
    // "{store_page}" stands for the store page address; Config::shareText() fills it in.
    std::string text = "Ride the wildest bike stunts in Korvane! {store_page}";
    bool operator==(const ShareConfig&) const = default;
};

struct AnalyticsConfig {
    bool enabled = true;
    bool operator==(const AnalyticsConfig&) const = default;
};

struct Config {
    WindowConfig window;
    AudioConfig audio;
    AdsConfig ads;
    LinksConfig links;
    ShareConfig share;
    AnalyticsConfig analytics;

    // The share text with every "{store_page}" replaced by links.storePage.
    std::string shareText() const;
    bool operator==(const Config&) const = default;
};

// The message names the file, the dotted key and, where they apply, the line and the expected type.
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a config file. Missing keys keep their defaults; a missing or unreadable file, a syntax
// error, an unknown section or key, a value of the wrong type or out of range throw ConfigError.
Config loadConfig(const std::filesystem::path& file);

}  // namespace kv
