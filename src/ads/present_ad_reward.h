// A rewarded-video button of the level interface: it hooks itself to the click
// of the button on its own object and, when the device is offline, tells the
// player that no video can be shown, closes the continue offer and stops time.
// It also carries the settings of a rewarded-video cooldown.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"

class PresentAdReward : public kv::Behaviour {
  public:
    float coolDown = 30;                   // seconds of cooldown after a finished rewarded video
    std::string zoneId = "rewardedVideo";  // the video placement of this button
    kv::Ref<kv::ui::Button> button;        // the button on the same object
    float remainingCooldown = 0;           // game time at which the cooldown ends

    void setUp() override;

    // The button's click handler; reached only through the button.
    void OpenReward();
};
