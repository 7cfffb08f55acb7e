// The desktop's simulated video adverts: the placements "video" (skippable) and
// "rewardedVideo" become ready `loadSeconds` after initialize() and again after
// each showing, when `enabled` and `fill`. A video plays for `videoSeconds`
// (drawn by the overlay, advert_overlay.h) and then reports `videoResult`; a
// skipped one reports skipped, a placement that was not ready fails.
//
// The service lives on the frame thread: its clock is real (unscaled) time,
// advanced by the overlay's frame turn, which is also where results are handed
// to the game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/sim/sim_settings.h"
#include "platform/services/video_ads.h"

namespace kv {

struct VideoOnScreen {
    std::string placement;
    bool skippable = false;
    float progress = 0;  // 0..1 of its running time
};

class SimVideoAds final : public VideoAds {
  public:
    explicit SimVideoAds(SimAdvertSettings settings);

    bool isSupported() const override { return true; }
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement,
              std::function<void(ShowResult)> onResult = nullptr) override;

    // The overlay's frame turn: `realSeconds` pass for readiness and for the video
    // playing, then the results due are delivered.
    void update(double realSeconds);
    std::optional<VideoOnScreen> playing() const;
    // The skip button: ends a skippable video as skipped (false when none plays).
    bool skip();

  private:
    struct Placement {
        std::string name;
        bool skippable = false;
        std::optional<double> readyAt;  // on clock_; none: not loading
    };
    struct Playing {
        Placement* placement = nullptr;
        double seconds = 0;
        std::function<void(ShowResult)> onResult;
    };

    Placement* find(const std::string& name);
    const Placement* find(const std::string& name) const;
    void startLoading(Placement& placement);
    void end(ShowResult result);

    const SimAdvertSettings settings_;
    bool initialized_ = false;
    double clock_ = 0;
    std::vector<Placement> placements_{{"video", true, std::nullopt},
                                       {"rewardedVideo", false, std::nullopt}};
    std::optional<Playing> playing_;
    std::vector<std::function<void()>> results_;  // due at the next frame turn
};

}  // namespace kv
