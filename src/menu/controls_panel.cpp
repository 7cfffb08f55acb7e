/*
 * Links the controls panel's buttons to kv::controls(), which holds the bindings and any rebind in
 * progress. Nothing is cached here: showBindings writes every label afresh from that state, after
 * each action and on each tick while the panel is visible.
 */
#include "menu/controls_panel.h"

#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/ui/text_label.h"

KV_TYPE(ControlsPanel) {
    t.field("panel", &ControlsPanel::panel);
    t.field("settingsPanel", &ControlsPanel::settingsPanel);
    t.field("bindingTexts", &ControlsPanel::bindingTexts);
    t.op("Open", &ControlsPanel::Open);
    t.op("Close", &ControlsPanel::Close);
    t.op("Rebind", &ControlsPanel::Rebind);
    t.op("ResetControls", &ControlsPanel::ResetControls);
}

namespace {

// "pad:right-trigger" reads "Pad right trigger".
std::string shown(const std::string& binding) {
    if (!kv::isPadBinding(binding)) return binding;
    std::string name = "Pad " + binding.substr(kv::padPrefix.size());
    for (char& c : name)
        if (c == '-') c = ' ';
    return name;
}

}  // namespace

// A rebind ends inside kv::controls() without a call to this class, so polling is what brings the
// new binding onto the label.
void ControlsPanel::tick() {
    if (panel->activeInHierarchy()) showBindings();
}

// Ends a rebind still waiting for input, so a key pressed after the panel has gone is not taken as
// a binding.
void ControlsPanel::onDisable() {
    kv::controls().cancelRebind();
}

void ControlsPanel::Open() {
    settingsPanel->setActive(false);
    panel->setActive(true);
    showBindings();
}

void ControlsPanel::Close() {
    kv::controls().cancelRebind();
    panel->setActive(false);
    settingsPanel->setActive(true);
}

// An unknown name is logged and changes nothing, so a rebind already waiting goes on.
void ControlsPanel::Rebind(std::string action) {
    const auto which = kv::actionNamed(action);
    if (!which) {
        kv::log(kv::LogLevel::warn, "ControlsPanel.Rebind: no action \"{}\" (the actions are {})",
                action, kv::actionNames());
        return;
    }
    kv::controls().beginRebind(*which);
    showBindings();
}

void ControlsPanel::ResetControls() {
    kv::controls().resetToDefaults(kv::input());
    showBindings();
}

void ControlsPanel::showBindings() {
    const kv::Controls& controls = kv::controls();
    const auto& actions = kv::actionTable();
    // Labels pair with actions by index; the shorter list sets the end.
    for (std::size_t i = 0; i < actions.size() && i < bindingTexts.size(); ++i) {
        auto* text = bindingTexts[i]->getComponent<kv::ui::TextLabel>();
        if (!text) continue;
        if (controls.rebinding() == actions[i].action) {
            text->text = "press a key or gamepad button (Esc cancels)";
            continue;
        }
        // Bindings "W" and "pad:right-trigger" give "W, Pad right trigger".
        std::string line;
        for (const std::string& binding : controls.bindings().of(actions[i].action))
            line += (line.empty() ? "" : ", ") + shown(binding);
        text->text = line.empty() ? "(on-screen buttons only)" : line;
    }
}
