// Reveals a text label while exactly four fingers rest on the screen: shown one
// second after they are down, then toggled about once a second while they stay.
// Also starts its scene at normal speed.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"
#include "platform/ui/widgets.h"

class TouchControl : public kv::Behaviour {
  public:
    static bool isShow;  // exactly four touches at the last frame tick

    kv::Ref<kv::ui::TextLabel> txt;  // the label shown and hidden

    void setUp() override;
    void tick() override;

    void showTxt();
    void dontSHow();

  private:
    static constexpr int fingers = 4;
    int count = 0;  // 1 after the label was last shown, 0 after it was last hidden
};
