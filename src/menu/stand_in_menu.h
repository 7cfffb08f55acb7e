// A one-button menu scene that stands in for the main menu until it is built:
// it does what the menu does at its start for a level to begin fresh, and its
// button starts level 1 the way the level selection does.
#pragma once

#include "platform/scene/behaviour.h"

class StandInMenu : public kv::Behaviour {
  public:
    // Menu start: the run's first opening is reported, time runs, the level count is known, the
    // next level is a fresh attempt.
    void setUp() override;
    // Chooses level 1 (its number and prize) and loads the level scene "Main".
    void Play();
};
