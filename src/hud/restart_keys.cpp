/*
 * Looks for a key press each frame and hands it to the level's controller only if restartable
 * agrees, which it works out afresh from the finish flag and the panels.
 */
#include "hud/restart_keys.h"

#include <algorithm>

#include "hud/gui_controller.h"
#include "level/body_trigger.h"
#include "platform/core/current.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

KV_TYPE(RestartKeys) {}

bool RestartKeys::restartable() {
    const GUIController* gui = GUIController::instance.get();
    if (!gui || BodyTrigger::finish) return false;
    const auto shown = [](const kv::Ref<kv::GameObject>& panel) {
        // A panel the scene leaves unassigned counts as not shown.
        return panel && panel->activeSelf();
    };
    for (const kv::Ref<kv::GameObject>* over :
         {&gui->PausePanel, &gui->SettingsPanel, &gui->LevelCompletePanel, &gui->LevelFailPanel,
          &gui->RewardVideoPanel, &gui->VideoNotAvailable, &gui->congratulationPanel,
          &gui->dummyPanel, &gui->panel})
        if (shown(*over)) return false;
    return shown(gui->DashboardPanel);
}

void RestartKeys::tick() {
    const bool pressed = std::any_of(keys.begin(), keys.end(),
                                     [](std::string_view key) { return kv::input().keyDown(key); });
    // restartable is false without a controller, so instance is set whenever the call is made.
    if (pressed && restartable()) GUIController::instance->OnButtonPress("Restart");
}
