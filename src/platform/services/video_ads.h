// The video advert service: placements ("video", skippable, and "rewardedVideo")
// that become ready in the service's own time and play full screen.
#pragma once

#include <functional>
#include <string>

namespace kv {

enum class ShowResult { finished, skipped, failed };

class VideoAds {
  public:
    virtual ~VideoAds() = default;
    // Whether the service runs on this device at all.
    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    // Plays the placement if it is ready. `onResult`, when given, runs once on the
    // frame thread when the video ends (a placement that is not ready fails).
    virtual void show(const std::string& placement,
                      std::function<void(ShowResult)> onResult = nullptr) = 0;
};

}  // namespace kv
