/*
 * Shows the shared ghost setting as text and flips it on a click, reading the setting back each
 * time instead of keeping a copy.
 */
#include "menu/ghost_switch.h"

#include "platform/scene/reflection.h"
#include "state/ghost_setting.h"

KV_TYPE(GhostSwitch) {
    t.field("State", &GhostSwitch::State);
    t.op("Toggle", &GhostSwitch::Toggle);
}

void GhostSwitch::onEnable() {
    show();
}

void GhostSwitch::Toggle() {
    korvane::ghostSetting().setShown(!korvane::ghostSetting().shown());
    show();
}

void GhostSwitch::show() {
    if (State) State->text = korvane::ghostSetting().shown() ? "ON" : "OFF";
}
