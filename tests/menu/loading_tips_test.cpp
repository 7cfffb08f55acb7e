// The loading panel's tips: several, each shown in turn by the level being loaded, and the panel
// shows the one of the level the menu stored.
#include "menu/loading_tips.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menu/loader.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

TEST(LoadingTips, EachLevelShowsTheNextTipAndTheyComeRoundAgain) {
    const auto tips = korvane::tips::all();
    ASSERT_GE(tips.size(), 4u);
    for (size_t k = 0; k < tips.size(); ++k)
        EXPECT_EQ(korvane::tips::forLevel(int(k) + 1), tips[k]) << "level " << k + 1;
    EXPECT_EQ(korvane::tips::forLevel(int(tips.size()) + 1), tips[0]) << "round again";
    EXPECT_EQ(korvane::tips::forLevel(30), tips[29 % tips.size()]);
    EXPECT_EQ(std::set<std::string_view>(tips.begin(), tips.end()).size(), tips.size())
        << "no tip twice";
}

TEST(LoadingTips, ANumberOutsideTheGameShowsTheFirstTip) {
    EXPECT_EQ(korvane::tips::forLevel(0), korvane::tips::all().front());
    EXPECT_EQ(korvane::tips::forLevel(-3), korvane::tips::all().front());
}

TEST(LoadingTips, TheLoadingPanelShowsTheTipOfTheLevelBeingLoaded) {
    MenuRun run;
    run.startMenu();
    kv::GameObject& panel = *run.menu().LoadingPanel;
    const kv::ui::TextLabel& tip = *run.game->world().findFirst<loader>()->Tip;
    for (int level : {3, 4}) {
        run.game->store().setInt("LevelNumber", level);
        panel.setActive(true);
        EXPECT_EQ(tip.text, korvane::tips::forLevel(level)) << "level " << level;
        panel.setActive(false);
    }
}

}  // namespace
}  // namespace menu_test
