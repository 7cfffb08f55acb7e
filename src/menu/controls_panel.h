// The controls panel of the menu's settings: each action with the keys and gamepad inputs bound
// to it, a button per action that takes the next key or gamepad input pressed as its new binding
// ("press a key..." shows meanwhile), and a button back to the defaults. It opens in place of the
// settings card and goes back to it. The player's controls are saved as they change (by the app,
// through kv::controls()'s change listener), never in the saved keys.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class ControlsPanel : public kv::Behaviour {
  public:
    kv::Ref<kv::GameObject> panel;
    kv::Ref<kv::GameObject> settingsPanel;
    // The objects whose text labels show each action's bindings, in the order of the actions
    // (kv::actionTable()).
    std::vector<kv::Ref<kv::GameObject>> bindingTexts;

    void tick() override;
    void onDisable() override;

    void Open();
    void Close();
    // `action` as the config names it: "throttle", "lean-back".
    void Rebind(std::string action);
    void ResetControls();

  private:
    void showBindings();
};
