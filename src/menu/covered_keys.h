// The menu's covering panels (the loading panel, the quit confirmation, the rate prompt) take the
// keys as their covers take the pointer: while one is shown, only the key bindings on it press
// their buttons, so Return on the quit confirmation answers "No" and does not also press Play
// beneath it, and no key reaches a screen hidden by the loading panel. It sits on the canvas and
// looks after every key binding under it.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/key_binding.h"

class CoveredKeys : public kv::Behaviour {
  public:
    std::vector<kv::Ref<kv::GameObject>> covers;  // in drawing order, the topmost last

    void setUp() override;
    // After every tick, so a panel opened in this frame stops the keys beneath it from the next.
    void lateTick() override;

  private:
    void collect(kv::GameObject& object);
    kv::GameObject* topmostCover() const;

    std::vector<kv::Ref<kv::ui::KeyBinding>> bindings_;
};
