// The buttons of the level and of the menu click; the driving controls, held
// rather than clicked, stay silent; the menu's music plays from its start.
#include <gtest/gtest.h>

#include "platform/audio/sound_source.h"
#include "platform/ui/button.h"
#include "support/game_harness.h"
#include "util/button_click_sound.h"

namespace {

// A finger goes down on the button and comes up over it.
void tap(kv::ui::Button& button) {
    button.release(button.press(), true);
}

kv::SoundSource& clickOf(gameplay::Game& game) {
    return *game.object("Button Click").getComponent<ButtonClickSound>()->click;
}

TEST(ButtonClickSound, ALevelsButtonsClickAndItsDrivingControlsDoNot) {
    gameplay::Game game;
    game.store().setInt("LevelNumber", 1);
    game.loadScene("Main");
    game.frames(1);
    kv::SoundSource& click = clickOf(game);
    EXPECT_FALSE(click.isPlaying());

    tap(*game.object("Canvas/Controls/mobile buttons/Throttle Button")
             .getComponent<kv::ui::Button>());
    EXPECT_FALSE(click.isPlaying());

    tap(*game.object("Canvas/Controls/Pause Button").getComponent<kv::ui::Button>());
    EXPECT_TRUE(click.isPlaying());
    EXPECT_TRUE(game.gui().PausePanel->activeSelf());  // the button still does its own work
}

TEST(ButtonClickSound, TheMenusButtonsClickOverItsMusic) {
    gameplay::Game game;
    game.loadScene("LevelSelection");
    game.frames(1);
    kv::SoundSource& music = *game.object("Menu Music").getComponent<kv::SoundSource>();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop);
    EXPECT_FALSE(music.pausesWithGame);

    kv::SoundSource& click = clickOf(game);
    tap(*game.object("Canvas/Main Panel/Buttons Panel/Settings Button")
             .getComponent<kv::ui::Button>());
    EXPECT_TRUE(click.isPlaying());
}

}  // namespace
