// The buttons of a screen click: at set-up this hooks every button under
// `buttons` (active or not) to play the sound source on its own object when the
// button is clicked. The driving controls are held, not clicked, and stay silent.
//
//   {"name": "Button Click", "components": [
//     {"type": "SoundSource", "clip": "sounds/button_click.wav", "spatial": false},
//     {"type": "ButtonClickSound", "buttons": "Canvas"}]}
#pragma once

#include "platform/audio/sound_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class ButtonClickSound : public kv::Behaviour {
  public:
    kv::Ref<kv::GameObject> buttons;  // scene: the screen whose buttons click
    kv::Ref<kv::SoundSource> click;   // the sound source on this object

    void setUp() override;
    void Click();

  private:
    void hookButtonsUnder(kv::GameObject& object);
};
