// The analytics events sent at the moments that exist now: the first menu
// opening of a run, and the accepted continue offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/main_menu.h"
#include "support/advert_run.h"

namespace {

using adverts::AdvertRun;
using Events = std::vector<kv::SimAnalytics::Event>;

TEST(AnalyticsEvents, TheMenuReportsOnlyTheFirstOpeningOfARun) {
    AdvertRun run;
    run.start("LevelSelection");
    EXPECT_TRUE(MainMenu::isGameStart);
    run.game->world().loadScene("Main");
    run.game->frames(1);
    run.game->gui().OnButtonPress("Home");
    run.game->frames(2);
    ASSERT_EQ(run.game->world().activeSceneName(), "LevelSelection");
    const Events events = run.analytics.eventsThisRun();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return e.name == "Version_11"; }),
              1);
}

TEST(AnalyticsEvents, TheRewardButtonReportsTheLevel) {
    AdvertRun run;
    run.game->store().setInt("LevelNumber", 12);
    run.game->loadScene("Main");
    run.game->frames(1);
    run.game->gui().OnButtonPress("Reward");
    EXPECT_EQ(run.analytics.eventsThisRun(),
              (Events{{"level_start", {{"level_index", 12}}}, {"LevelRespawn", {{"Level", 12}}}}));
}

}  // namespace
