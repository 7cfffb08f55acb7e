// Restarts the attempt from the keyboard while the player rides: the restart action's key and
// Return, through the same restart the pause panel's Restart button calls (GUIController
// "Restart"), at the end of the frame the key goes down in. A panel over the level (pause,
// settings, complete, failed, the continue offer, congratulations, the loading cover) takes the
// keys itself, and a crashed rider is left to the game's own reload or panels.
#pragma once

#include <array>
#include <string_view>

#include "platform/scene/behaviour.h"

class RestartKeys : public kv::Behaviour {
  public:
    // The game keys: "R" of the restart action, "Return" of the panels' main buttons.
    static constexpr std::array<std::string_view, 2> keys{"R", "Return"};

    void tick() override;

    // Nothing but the level is in front of the player.
    static bool riding();
};
