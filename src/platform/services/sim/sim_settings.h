// How the desktop's simulated services behave: the deployment values the app reads
// from its config ([adverts], [device]) and hands to them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/video_ads.h"

namespace kv {

struct SimAdvertSettings {
    // Off: no advert ever loads and no video is ever ready.
    bool enabled = true;
    double loadSeconds = 0.5;                       // from a load request to the loaded event
    bool fill = true;                               // false: adverts never load
    double closeDelaySeconds = 3;                   // before an interstitial's close button works
    double videoSeconds = 5;                        // how long a video runs
    ShowResult videoResult = ShowResult::finished;  // what a video that runs out reports
    std::string storePage;                          // opened when the player clicks an advert
};

struct SimDeviceSettings {
    bool online = true;  // switchable at run time (set-online)
    // Headless runs and tests record the addresses and folders opened without
    // starting the desktop's opener.
    bool startOpener = true;
    // The desktop's program that opens an address or a folder in its usual app.
    std::string opener = "xdg-open";
    std::filesystem::path dataFolder;
};

}  // namespace kv
