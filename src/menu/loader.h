// The loading bar on the loading panel: each time the panel is shown the bar
// fills in six one-second steps, the scenery hidden behind it, and then hides the
// panel and brings the scenery back. Hiding the panel ends the run at once. The
// panel's tip is the next in turn, chosen by the level being loaded.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"
#include "platform/ui/widgets.h"

class loader : public kv::Behaviour {
  public:
    kv::Ref<kv::ui::Image> Filler;  // the bar; its fill shows the progress
    kv::Ref<kv::ui::TextLabel> Tip;

    void onEnable() override;

  private:
    kv::Routine load();
};
