// The dashboard's riding feedback: the attempt's running time, a thin line filling towards the
// finish, and a short banner when a flip is paid ("BACK FLIP +100"). The time counts every frame
// from the level's start, as the complete panel's does, pauses and respawns included, and stops
// at the finish; the line follows the bike's body from where it started to the object tagged
// "Finish".
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"
#include "platform/ui/widgets.h"

class RideFeedback : public kv::Behaviour {
  public:
    kv::Ref<kv::ui::TextLabel> timer;
    kv::Ref<kv::ui::Image> progress;  // filled horizontally, 0 at the start to 1 at the finish
    kv::Ref<kv::ui::TextLabel> flipBanner;
    float bannerSeconds = 1.5f;  // how long a paid flip's banner stays (game time)

    void setUp() override;
    void tick() override;

    // "BACK FLIP +100", "FRONT FLIP +150"; two flips paid in one frame read "FLIPS +250".
    static std::string flipBannerText(int coins);

  private:
    void showProgress();
    void watchFlipCoins();

    double startedAt_ = 0;  // the engine's real time when the level started
    double seconds_ = 0;
    bool stopped_ = false;  // the finish was reached in an earlier frame
    float bannerLeft_ = 0;
    int flipCoinsSeen_ = 0;
    bool started_ = false;
    float startX_ = 0;
    // Looked up once it is there: a search of every object each frame costs the most in the
    // busiest levels.
    kv::Ref<kv::GameObject> finish_;
};
