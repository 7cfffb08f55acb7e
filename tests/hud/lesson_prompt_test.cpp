// The prompts that teach levels 1 to 5 in the real level scene: each shows when the bike reaches
// its stretch of the course and hides a few seconds later or once the bike is past it, and only
// in its own level.
#include "hud/lesson_prompt.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "bike/motorcycle_controller.h"
#include "platform/physics/rigid_body.h"
#include "support/game_harness.h"

namespace {

class LessonPromptTest : public ::testing::Test {
  protected:
    void start(int level) {
        game.store().setInt("LevelNumber", level);
        game.loadScene("Main");
        game.frames(1);
    }
    LessonPrompt& lesson(int level) {
        return *game.object(fmt::format("Canvas/Lessons/Level {} Lesson", level))
                    .getComponent<LessonPrompt>();
    }
    kv::GameObject& label() { return lesson(1).label->gameObject(); }
    float bikeX() { return Motorcycle_Controller::instance->body->gameObject().position().x; }
    // Rides with the throttle held until the bike's body reaches x, at most a minute.
    bool rideTo(float x) {
        game.bike().accelerate = true;
        for (int frame = 0; frame < 3600 && bikeX() < x; ++frame) game.frames(1);
        return bikeX() >= x;
    }
    gameplay::Game game;
};

TEST_F(LessonPromptTest, TheFirstLevelAsksForTheThrottleAtTheStartForAFewSeconds) {
    start(1);
    EXPECT_TRUE(label().activeSelf());
    EXPECT_EQ(lesson(1).label->text, lesson(1).text);
    game.seconds(lesson(1).seconds - 0.1f);
    EXPECT_TRUE(label().activeSelf() || bikeX() >= lesson(1).toX);
    game.seconds(0.2f);
    EXPECT_FALSE(label().activeSelf());
    game.seconds(3);
    EXPECT_FALSE(label().activeSelf()) << "shown once an attempt";
}

TEST_F(LessonPromptTest, TheClimbPromptShowsOnItsStretchAndHidesOncePassed) {
    start(2);
    LessonPrompt& climb = lesson(2);
    EXPECT_FALSE(label().activeSelf()) << "nothing to say at the start of level 2";
    ASSERT_TRUE(rideTo(climb.fromX - 1));
    EXPECT_FALSE(label().activeSelf());
    ASSERT_TRUE(rideTo(climb.fromX));
    game.frames(1);
    EXPECT_TRUE(climb.showing());
    EXPECT_TRUE(label().activeSelf());
    EXPECT_EQ(climb.label->text, climb.text);
    ASSERT_TRUE(rideTo(climb.toX));
    game.frames(1);
    EXPECT_FALSE(label().activeSelf()) << "hidden once the bike is past the climb";
}

TEST_F(LessonPromptTest, EachOfTheFirstFiveLevelsHasOneLessonOnItsOwnCourse) {
    start(3);
    EXPECT_FALSE(label().activeSelf()) << "the first level's lesson stays in the first level";
    for (int level = 1; level <= 5; ++level) {
        const LessonPrompt& l = lesson(level);
        EXPECT_EQ(l.level, level);
        EXPECT_LT(l.fromX, l.toX);
        EXPECT_FALSE(l.text.empty());
        EXPECT_GT(l.seconds, 0);
        EXPECT_EQ(l.showing(), false) << "level " << level << " is not the one ridden";
    }
}

}  // namespace
