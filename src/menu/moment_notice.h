// A notice card of the menu shown for a moment and hidden again: a sale that did not
// go through, the coins a purchase still needs, the level that opens a locked one.
// Showing it again while it is up shows the new text for the whole time again.
#pragma once

#include <optional>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace korvane {

class MomentNotice {
  public:
    // `text`, when given, goes to the label of the notice's child "Text".
    void show(kv::Behaviour& owner, kv::GameObject& notice, float seconds,
              std::optional<std::string> text = std::nullopt);

  private:
    kv::Routine hideLater(kv::Ref<kv::GameObject> notice, float seconds);

    kv::RoutineHandle hiding_;
};

}  // namespace korvane
