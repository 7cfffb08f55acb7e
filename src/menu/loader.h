// The loading bar on the loading panel: each time the panel is shown the bar
// fills in six one-second steps, the scenery hidden behind it, and then hides the
// panel and brings the scenery back. Hiding the panel ends the run at once.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"

class loader : public kv::Behaviour {
  public:
    kv::Ref<kv::ui::Image> Filler;  // the bar; its fill shows the progress

    void onEnable() override;

  private:
    kv::Routine load();
};
