// Restarts the attempt from the keyboard and gamepad at any moment of the ride: the restart
// action's key and Return, through the same restart the pause panel's Restart button calls
// (GUIController "Restart"), at the end of the frame the key goes down in. A restart is always a
// fresh attempt with three lives, in the 2 seconds of a crash as much as while riding: the
// crash's own reload or new bike never comes. Once the finish is reached or a panel is over the
// level (pause, settings, complete, failed, the continue offer, the notice, congratulations, the
// loading cover) the keys are the panel's.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene/behaviour.h"

class RestartKeys : public kv::Behaviour {
  public:
    // The game keys: "R" of the restart action, "Return" of the panels' main buttons.
    static constexpr std::array<std::string_view, 2> keys{"R", "Return"};

    void tick() override;

    // The attempt is still open and nothing but the level is in front of the player; a rider
    // lying after a crash still counts.
    static bool restartable();
};
