// A share button's behaviour: captures a rectangle of the screen at the end of the
// frame, saves it as a PNG named after the local time in the data folder's
// "screenshots" folder, and hands it with a challenge text to the share action.
#pragma once

#include <ctime>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/window/screen.h"

class Sharescreenshot : public kv::Behaviour {
  public:
    // The address of the game's store page, last line of the share text: a
    // deployment value the app fills from its config before the first scene.
    static std::string storePage;
    static constexpr const char* subject = "can you do that?";

    bool isProcessing = false;  // a capture is under way; further requests wait for it
    float startX = 0;           // left edge, a fraction of the screen width
    float startY = 0;           // bottom edge, a fraction of the screen height
    int valueX = 10000;         // width in ten-thousandths of the screen width
    int valueY = 10000;         // height in ten-thousandths of the screen height

    // Starts a capture unless one is under way.
    void shareScreenshot();
    // The capture: waits for the end of the frame, so the whole frame is drawn.
    kv::Routine captureScreenshot();

    // The captured rectangle of a screen of `size` pixels, lower-left origin.
    kv::PixelRect captureRect(kv::Resolution size) const;
    // "yyyy-MM-dd-HHmmss.png" of a local time.
    static std::string fileName(const std::tm& localTime);
    static std::string shareText();

  private:
    void saveAndShare();
};
