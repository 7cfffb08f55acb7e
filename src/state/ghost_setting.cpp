/*
 * Hands out the current ghost switch through a plain pointer that owns nothing, so a setting
 * passed in must outlive its use here.
 */
#include "state/ghost_setting.h"

namespace korvane {
namespace {

class RunGhostSetting final : public GhostSetting {
  public:
    bool shown() const override { return shown_; }
    void setShown(bool shown) override { shown_ = shown; }

  private:
    bool shown_ = true;
};

RunGhostSetting runGhostSetting;
GhostSetting* current = &runGhostSetting;

}  // namespace

GhostSetting& ghostSetting() {
    return *current;
}

void setGhostSetting(GhostSetting* setting) {
    current = setting ? setting : &runGhostSetting;
}

}  // namespace korvane
