// The referee on real contacts in the physics step: the bike's own parts never
// count, a rock dropped onto the rider is a crash, and the finish box reached by
// the rider's body wins.
#include <gtest/gtest.h>

#include "level/level_run.h"

namespace {

using level_test::LevelRun;

TEST(BodyContact, TheBikesOwnPartsNeverCount) {
    LevelRun run;
    run.start();
    run.game->seconds(3);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.store().getInt("crashed"), 0);
}

TEST(BodyContact, ARockOnTheRiderIsACrash) {
    LevelRun run;
    run.start();
    run.game->frames(5);
    run.game->object("Rock").setPosition(run.game->object("Motor/Rider/Torso").position());
    run.game->frames(2);
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_EQ(run.gui().lifecount->text, "2");
}

TEST(BodyContact, TheFinishBoxReachedByTheBodyWins) {
    LevelRun run;
    run.start();
    run.game->frames(5);
    run.game->object("Finish").setPosition(run.game->object("Motor/Rider/Torso").position());
    run.game->frames(2);
    EXPECT_TRUE(BodyTrigger::finish);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.store().getInt("TotalAmount"), 100);
}

}  // namespace
