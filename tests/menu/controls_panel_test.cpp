// The controls panel of the menu's settings on the real menu scene: it opens in place of the
// settings card, shows every action's bindings, rebinds one from the next key pressed and goes
// back to the defaults.
#include <gtest/gtest.h>

#include <string>

#include "menu/controls_panel.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/ui/text_label.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

// Runs the panel against a kv::Controls of the fixture's own, installed as the global one before
// the menu starts, so a test can feed it keys and ask whether a rebind is still waiting. The tests
// open the settings first, call the panel's methods directly and run a frame before they read the
// labels.
class ControlsPanelRun : public MenuRun {
  public:
    ControlsPanelRun() {
        kv::setControls(&controls);
        // Counts change notices, not presses: one finished rebind brings saves to 1 and the reset
        // after it to 2.
        controls.setChangeListener([this](const kv::Controls&) { ++saves; });
    }
    // Members are destroyed after this body, so the global pointer is cleared while controls still
    // exists.
    ~ControlsPanelRun() { kv::setControls(nullptr); }

    ControlsPanel& panel() { return *game->world().findFirst<ControlsPanel>(); }
    std::string bindingsOf(kv::Action action) {
        // The action's enum value is the index, so bindingTexts has to keep the order of
        // kv::Action.
        return panel().bindingTexts[std::size_t(action)]->getComponent<kv::ui::TextLabel>()->text;
    }

    kv::Controls controls;
    int saves = 0;
};

TEST(ControlsPanelTest, OpensInPlaceOfTheSettingsAndShowsEveryActionsBindings) {
    ControlsPanelRun run;
    run.startMenu();
    run.press("Settings");
    ASSERT_EQ(run.panel().bindingTexts.size(), kv::actionCount);
    EXPECT_FALSE(run.shown(run.panel().panel));
    run.panel().Open();
    run.game->frames(1);
    EXPECT_TRUE(run.shown(run.panel().panel));
    EXPECT_FALSE(run.shown(run.menu().SettingsPanel));
    EXPECT_EQ(run.bindingsOf(kv::Action::throttle), "Up, W, Pad right trigger");
    EXPECT_EQ(run.bindingsOf(kv::Action::leanBack), "Left, A, Pad left stick left, Pad dpad left");
    EXPECT_EQ(run.bindingsOf(kv::Action::resume), "Return, Pad b");

    run.panel().Close();
    run.game->frames(1);
    EXPECT_FALSE(run.shown(run.panel().panel));
    EXPECT_TRUE(run.shown(run.menu().SettingsPanel));
}

TEST(ControlsPanelTest, ChangeTakesTheNextKeyAndDefaultsUndoIt) {
    ControlsPanelRun run;
    run.startMenu();
    run.press("Settings");
    run.panel().Open();
    run.panel().Rebind("brake");
    run.game->frames(1);
    EXPECT_EQ(run.bindingsOf(kv::Action::brake), "press a key or gamepad button (Esc cancels)");

    run.controls.keyDown("J", kv::input());
    run.controls.keyUp("J", kv::input());
    run.game->frames(1);
    // Only the keyboard bindings Down and S give way to J; the gamepad trigger stays bound.
    EXPECT_EQ(run.bindingsOf(kv::Action::brake), "J, Pad left trigger");
    EXPECT_EQ(run.saves, 1);
    EXPECT_FALSE(kv::input().key("J")) << "the key that rebinds reaches nothing else";

    run.panel().ResetControls();
    run.game->frames(1);
    EXPECT_EQ(run.bindingsOf(kv::Action::brake), "Down, S, Pad left trigger");
    EXPECT_EQ(run.saves, 2);

    run.panel().Rebind("pause");
    run.panel().Close();
    // Without this a key pressed later, outside the panel, would still be taken as the binding for
    // pause.
    EXPECT_EQ(run.controls.rebinding(), std::nullopt) << "leaving the panel ends the wait";
    run.panel().Rebind("jump");
    EXPECT_EQ(run.controls.rebinding(), std::nullopt) << "no such action";
}

}  // namespace
}  // namespace menu_test
