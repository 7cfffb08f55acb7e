// One short prompt that teaches a level's lesson ("Lean FORWARD on the climb"), shown on the
// dashboard when the bike's body reaches its stretch of the course and hidden again a few seconds
// later or once the bike is past it. It reads only the bike's position, so the course and the ride
// are the same with or without it. The level scene holds one per lesson; each acts only in its
// own level, and shows once an attempt.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

class LessonPrompt : public kv::Behaviour {
  public:
    kv::Ref<kv::ui::TextLabel> label;  // shared by every level's prompts
    int level = 1;
    float fromX = 0;  // the stretch of the course, in metres along x, that the prompt is about
    float toX = 0;
    std::string text;
    float seconds = 4;  // the longest it stays (game time)

    void setUp() override;
    void tick() override;

    bool showing() const { return showing_; }

  private:
    void hide();

    bool ownLevel_ = false;
    bool showing_ = false;
    bool done_ = false;
    float left_ = 0;
};
