// The player's ghost switch: whether a level shows the ghost of its best ride. Kept by the app
// in the data folder (never in the saved keys, whose contents are the game's); the menu's switch
// reads and flips it through the one set here.
#pragma once

namespace korvane {

class GhostSetting {
  public:
    virtual ~GhostSetting() = default;
    virtual bool shown() const = 0;
    virtual void setShown(bool shown) = 0;
};

// Until the app sets its own (and after setGhostSetting(nullptr)) one that shows the ghost and
// forgets a change when the run ends is current.
GhostSetting& ghostSetting();
void setGhostSetting(GhostSetting* setting);

}  // namespace korvane
