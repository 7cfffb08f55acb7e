// The main menu's class-wide flags, through which a level tells the menu how it
// is being entered. The menu's panels and navigation grow on this class; until
// then it holds only the flags, so levels can write them.
#pragma once

#include "platform/scene/behaviour.h"

class MainMenu : public kv::Behaviour {
  public:
    // The menu is entered from a level: run the return sequence. Set by every
    // level start and by "Home", cleared by "Next".
    static bool menuClicked;
    // The menu has started at least once in this run of the app.
    static bool isGameStart;
    // The number of levels: 0 until the first menu start, 30 from then on.
    static int totalLevels;
};
