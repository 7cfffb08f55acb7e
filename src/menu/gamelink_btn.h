// The rotating promotion button: four buttons share one spot and take turns, one
// every 1.5 seconds with a pop, each opening the store page of another of the
// maker's games. The turns run in scaled game time.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class GamelinkBTN : public kv::Behaviour {
  public:
    kv::Ref<kv::GameObject> btn1, btn2, btn3, btn4;

    void setUp() override;

    void promoGameA();
    void promoGameB();
    void promoGameC();
    void promoGameD();

    // The turns, each a delayed call by name of the one before.
    void first();
    void secnd();
    void third();
    void forth();

  private:
    static constexpr float secondsEach = 1.5f;
    void showOnly(int shown, const char* next);
};
