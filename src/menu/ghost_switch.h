// The menu's "Ghost" switch: whether a level shows the ghost of its best ride. It sits on its
// button, shows the player's setting (state/ghost_setting.h) each time its panel opens, and a
// click flips it.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/text_label.h"

class GhostSwitch : public kv::Behaviour {
  public:
    kv::Ref<kv::ui::TextLabel> State;  // reads "ON" or "OFF"

    void onEnable() override;
    void Toggle();

  private:
    void show();
};
