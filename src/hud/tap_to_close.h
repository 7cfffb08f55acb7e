// A notice the player taps away. The "no video" notice can come up with the game
// stopped behind it (no network: time stands still); closing it lets time run
// again, so what was waiting on it (the level's failure after a missing video)
// goes on instead of leaving the player stuck on a frozen screen.
#pragma once

#include "platform/scene/behaviour.h"

class TapToClose : public kv::Behaviour {
  public:
    // Bound to a button covering the notice.
    void Close();
};
