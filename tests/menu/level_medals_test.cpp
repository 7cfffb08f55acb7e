// The level selection of the real menu scene names each won level's best medal on its button, in
// the medal's colour, and nothing for a level never won or locked.
#include <gtest/gtest.h>

#include <map>

#include "hud/medal_look.h"
#include "support/fixed_medals.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

using korvane::Medal;

TEST(LevelMedalsTest, EachWonLevelsButtonNamesItsMedal) {
    const kv::test::FixedMedals medals(
        {}, {{1, Medal::gold}, {2, Medal::silver}, {3, Medal::bronze}, {9, Medal::gold}});
    MenuRun run;
    run.game->store().setInt("PlayedLevel", 3);
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.press("BikePlay");
    LevelSelection& levels = run.levels();
    ASSERT_EQ(levels.medals.size(), 30u);
    const std::map<int, Medal> shown = {{1, Medal::gold}, {2, Medal::silver}, {3, Medal::bronze}};
    for (int level = 1; level <= 30; ++level) {
        const kv::GameObject& object = *levels.medals[size_t(level - 1)];
        const auto& label = *object.getComponent<kv::ui::TextLabel>();
        const auto expected = shown.find(level);
        const Medal medal = expected == shown.end() ? Medal::none : expected->second;
        EXPECT_EQ(label.text, korvane::medalName(medal)) << "level " << level;
        EXPECT_EQ(label.color, korvane::medalColor(medal)) << "level " << level;
        EXPECT_EQ(object.activeSelf(), medal != Medal::none) << "level " << level;
        EXPECT_EQ(object.parent(), levels.Levels[size_t(level - 1)].get())
            << "on the button of level " << level;
    }
    EXPECT_FALSE(levels.medals[8]->activeSelf()) << "level 9 is locked: no medal over its lock";
}

}  // namespace
}  // namespace menu_test
