// No level is won without skill, on the real levels: with no input at all (the start push, then
// coasting) the bike never reaches the finish, and from level 4 on neither does a rider who only
// holds the throttle, whatever frame they first press it on. A level is a test case of its own,
// so the levels are ridden side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bike/motorcycle_controller.h"
#include "level/body_trigger.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_system.h"
#include "support/game_harness.h"

namespace {

constexpr int levelCount = 30;
constexpr int firstLevelThatWantsSkill = 4;
constexpr int longestRideFrames = 150 * 60;  // well past a throttle ride of the longest course
constexpr int standingFrames = 4 * 60;       // no headway for this long: the bike stands
constexpr float headway = 0.5f;

// The frames the throttle is first pressed on. Each frame of the first second, where the start
// push has the bike at its fastest and one frame more or less meets the course furthest apart;
// then every third of a second until 10 s in. By then the bike has rolled to a stand after the
// push on every course, so a later first press rides as one of these does, only later.
std::vector<int> throttleFirstFrames() {
    std::vector<int> frames;
    for (int frame = 0; frame < 60; ++frame) frames.push_back(frame);
    for (int frame = 60; frame <= 10 * 60; frame += 20) frames.push_back(frame);
    return frames;
}

enum class RideEnd { finished, crashed, stood, outOfTime };

const char* describe(RideEnd end) {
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

void PrintTo(RideEnd end, std::ostream* out) {
    *out << describe(end);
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
    // The key presses the on-screen throttle button, as a player's key does.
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
        ride.seconds = float(frame + 1) / 60;
        if (BodyTrigger::finish) {
            ride.end = RideEnd::finished;
            break;
        }
        if (Motorcycle_Controller::crash) {
            ride.end = RideEnd::crashed;
            break;
        }
        // Standing still before the throttle is pressed is no end: it drives off from there.
        const bool waiting = throttleFrom && frame < *throttleFrom;
        if (waiting || ride.x > headwayX + headway) {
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

std::string levelName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

class NoInputAtAll : public ::testing::TestWithParam<int> {};

TEST_P(NoInputAtAll, DoesNotFinish) {
    const Ride ride = rideLevel(GetParam(), std::nullopt);
    std::printf("level %d, no input: %s at x %.0f after %.1f s\n", GetParam(), describe(ride.end),
                ride.x, ride.seconds);
    EXPECT_NE(ride.end, RideEnd::finished) << "level " << GetParam() << " is won by coasting";
}

INSTANTIATE_TEST_SUITE_P(Levels, NoInputAtAll, ::testing::Range(1, levelCount + 1), levelName);

class TheThrottleAlone : public ::testing::TestWithParam<int> {};

TEST_P(TheThrottleAlone, DoesNotFinishWheneverItIsFirstPressed) {
    const int level = GetParam();
    for (const int first : throttleFirstFrames()) {
        const Ride ride = rideLevel(level, first);
        std::printf("level %d, throttle from frame %d: %s at x %.0f after %.1f s\n", level, first,
                    describe(ride.end), ride.x, ride.seconds);
        EXPECT_NE(ride.end, RideEnd::finished)
            << "level " << level << " is won holding the throttle from frame " << first;
    }
}

// Levels 1 to 3 are for any rider (levels_test.cpp holds them to a throttle-only finish).
INSTANTIATE_TEST_SUITE_P(FromLevelFour, TheThrottleAlone,
                         ::testing::Range(firstLevelThatWantsSkill, levelCount + 1), levelName);

}  // namespace
