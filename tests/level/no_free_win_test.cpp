// No level is won without skill, on the real levels: with no input at all (the start push, then
// coasting) the bike never reaches the finish, and from level 4 on neither does a rider who only
// holds the throttle, whatever frame they first press it on. A level is a test case of its own,
// so the levels are ridden side by side.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <fmt/format.h>

#include "bike/motorcycle_controller.h"
#include "level/body_trigger.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"
#include "support/game_harness.h"

namespace {

constexpr int levelCount = 30;
constexpr int firstLevelThatWantsSkill = 4;
constexpr int longestRideFrames = 150 * 60;  // well past a throttle ride of the longest course
constexpr int standingFrames = 4 * 60;       // no headway for this long: the bike stands
constexpr float headway = 0.5f;

enum class RideEnd { finished, crashed, stood, outOfTime };

std::string describe(RideEnd end) {
    switch (end) {
        case RideEnd::finished:
            return "finished";
        case RideEnd::crashed:
            return "crashed";
        case RideEnd::stood:
            return "came to a stand";
        case RideEnd::outOfTime:
            return "ran out of time";
    }
    return "?";
}

struct Ride {
    RideEnd end = RideEnd::outOfTime;
    float x = 0;  // where the bike's body was then
    float seconds = 0;
};

// The level from its start, the throttle held from frame `throttleFrom` on (the level's set-up
// is frame 0), or never.
Ride rideLevel(int level, std::optional<int> throttleFrom) {
    gameplay::Game game;
    // The keyboard presses the on-screen driving buttons, as a player's keys do.
    kv::ui::UiSystem ui;
    kv::InputSystem inputFrames;
    game.engine().addSystem(&ui);
    game.engine().addSystem(&inputFrames);
    game.store().setInt("LevelNumber", level);
    game.loadScene("Main");
    Ride ride;
    float headwayX = -1e9f;
    int sinceHeadway = 0;
    for (int frame = 0; frame < longestRideFrames; ++frame) {
        if (throttleFrom && frame == *throttleFrom) kv::input().pressKey("Up");
        game.frames(1);
        ride.x = game.bike().body->position().x;
        ride.seconds = (frame + 1) / 60.0f;
        if (BodyTrigger::finish) {
            ride.end = RideEnd::finished;
            break;
        }
        if (Motorcycle_Controller::crash) {
            ride.end = RideEnd::crashed;
            break;
        }
        if (ride.x > headwayX + headway) {
            headwayX = ride.x;
            sinceHeadway = 0;
        } else if (++sinceHeadway > standingFrames) {
            ride.end = RideEnd::stood;
            break;
        }
    }
    game.engine().removeSystem(&inputFrames);
    game.engine().removeSystem(&ui);
    return ride;
}

class NoWinWithoutSkill : public ::testing::TestWithParam<int> {};

TEST_P(NoWinWithoutSkill, NoInputAtAllDoesNotFinish) {
    const Ride ride = rideLevel(GetParam(), std::nullopt);
    std::printf("level %d, no input: %s at x %.0f after %.1f s\n", GetParam(),
                describe(ride.end).c_str(), ride.x, ride.seconds);
    EXPECT_NE(ride.end, RideEnd::finished);
}

TEST_P(NoWinWithoutSkill, ThrottleAloneDoesNotFinish) {
    const int level = GetParam();
    for (int first = 0; first < 600; first += 20) {
        const Ride ride = rideLevel(level, first);
        std::printf("level %d, throttle from frame %d: %s at x %.0f after %.1f s\n", level, first,
                    describe(ride.end).c_str(), ride.x, ride.seconds);
        if (level >= firstLevelThatWantsSkill) {
            EXPECT_NE(ride.end, RideEnd::finished) << "throttle from frame " << first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, NoWinWithoutSkill, ::testing::Range(1, levelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
