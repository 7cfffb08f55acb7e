// What counts as "the rider hit the ground": rides on small courses with the
// real bike and rider, steered frame by frame by a pilot, judged by the rider's
// body trigger. Clean riding, wheelies, hard landings and landed flips must
// never crash; a flip landed on the head, a loop-out, a wall and a ride off the
// end of the course always must.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/input/input.h"
#include "support/game_harness.h"

namespace {

// What the pilot sees each frame.
struct BikeView {
    float time = 0;         // seconds since the ride began
    float pitch = 0;        // the body's turn, -180..180 degrees, nose up positive
    float turned = 0;       // degrees turned since the wheels last left the ground
    float launchPitch = 0;  // the pitch when they did
    float spin = 0;         // degrees per second, nose up positive
    bool inAir = false;
    kv::Vec3 position{0};
};

// What the pilot holds.
struct Controls {
    bool throttle = false;
    bool back = false;
    bool forward = false;
};

using Pilot = std::function<Controls(const BikeView&)>;

struct RideResult {
    bool crashed = false;
    float crashTime = 0;
    float highestPitch = -180, lowestPitch = 180;
    float mostTurned = 0;      // the largest turn of one jump, either way
    float hardestLanding = 0;  // the fastest fall, m/s, when the wheels touched down
    float airTime = 0;         // the longest time off the ground
    int score = 0;
    float endPitch = 0;  // how the bike stands when the ride ends
    kv::Vec3 end{0};
};

float signedAngle(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

class RiderContactTest : public ::testing::Test {
  protected:
    void start(const char* course) {
        game.loadFixture("level/ride_courses.json");
        game.object(std::string("Courses/") + course).setActive(true);
        game.frames(1);
    }

    RideResult ride(float seconds, const Pilot& pilot) {
        Motorcycle_Controller& bike = game.bike();
        RideResult result;
        BikeView view;
        float lastPitch = pitchNow(bike), airborneFor = 0, fallSpeed = 0;
        bool leaning = false;
        const int frames = int(seconds * 60);
        for (int frame = 0; frame < frames && !Motorcycle_Controller::crash; ++frame) {
            const float pitch = pitchNow(bike);
            const float step = signedAngle(pitch - lastPitch);
            lastPitch = pitch;
            const bool inAir = bike.inAir;
            if (inAir && !view.inAir) {
                view.turned = 0;
                view.launchPitch = pitch;
            }
            if (!inAir && view.inAir)
                result.hardestLanding = std::max(result.hardestLanding, fallSpeed);
            view.turned += step;
            view.spin = glm::degrees(bike.body->angularVelocity().z);
            view.pitch = pitch;
            view.inAir = inAir;
            view.position = bike.body->position();
            view.time = frame / 60.0f;
            airborneFor = inAir ? airborneFor + 1 / 60.0f : 0;
            fallSpeed = -bike.body->velocity().y;
            result.airTime = std::max(result.airTime, airborneFor);
            result.highestPitch = std::max(result.highestPitch, pitch);
            result.lowestPitch = std::min(result.lowestPitch, pitch);
            result.mostTurned = std::max(result.mostTurned, std::fabs(view.turned));

            const Controls hands = pilot(view);
            bike.accelerate = hands.throttle;
            bike.left = hands.back;
            bike.right = hands.forward;
            // A finger on a lean button is what lets the rider's body follow the lean.
            const bool lean = hands.back || hands.forward;
            if (lean && !leaning) kv::input().touchDown(1, {100, 600});
            if (!lean && leaning) kv::input().touchUp(1, {100, 600});
            leaning = lean;
            game.frames(1);
            if (Motorcycle_Controller::crash) result.crashTime = view.time;
        }
        result.crashed = Motorcycle_Controller::crash;
        result.endPitch = pitchNow(bike);
        result.end = bike.body->position();
        result.score = Motorcycle_Controller::score;
        return result;
    }

    // From the body's forward axis, which stays smooth through a whole turn.
    static float pitchNow(Motorcycle_Controller& bike) {
        const kv::Vec3 forward = bike.body->rotation() * kv::Vec3(1, 0, 0);
        return glm::degrees(std::atan2(forward.y, forward.x));
    }

    gameplay::Game game;
};

// ---- pilots ----

Controls throttleOnly(const BikeView&) {
    return {.throttle = true};
}

// The front wheel up on the throttle: lean back to lift it, and ease off and lean
// forward before it goes over.
Controls wheelie(const BikeView& v) {
    Controls c{.throttle = true};
    if (v.time < 2) return c;
    c.throttle = v.pitch < 35;
    c.back = v.pitch < 15;
    c.forward = v.pitch > 40;
    return c;
}

// Keeps the bike level in the air, nose slightly down for the landing.
Controls levelInTheAir(const BikeView& v) {
    Controls c{.throttle = !v.inAir};
    if (v.inAir) {
        const float want = -8, error = v.pitch - want;
        c.back = error < -10 && v.spin < 90;
        c.forward = error > 10 && v.spin > -90;
    }
    return c;
}

// One whole turn on the kicker's jump, back (nose up) or front, coming round to
// land level: the pilot wants a turning speed that shrinks as the turn nears its end.
Pilot flip(float direction) {
    return [direction](const BikeView& v) {
        // A back flip starts on the kicker's face: the rider pulls up as the bike leaves it.
        const bool pulling = direction > 0 && v.position.x > 35 && v.position.x < 40;
        if ((!v.inAir && !pulling) || v.position.x > 70) return levelInTheAir(v);
        Controls c{.throttle = !v.inAir};
        const float turned = v.inAir ? v.launchPitch + v.turned : v.pitch;
        const float remaining = 360 - direction * turned;
        const float spin = v.spin * direction;
        const float wanted = std::clamp(remaining * 3.0f, -150.0f, 450.0f);
        bool& with = direction > 0 ? c.back : c.forward;
        bool& against = direction > 0 ? c.forward : c.back;
        with = spin < wanted - 20;
        against = spin > wanted + 20;
        return c;
    };
}

// Half a turn back and no more: the bike comes down upside down.
Controls halfFlip(const BikeView& v) {
    Controls c{.throttle = !v.inAir};
    if (v.inAir) {
        const float turned = v.launchPitch + v.turned;
        c.back = turned < 130;
        c.forward = turned >= 130 && v.spin > 0;
    }
    return c;
}

Controls loopOut(const BikeView&) {
    return {.throttle = true, .back = true};
}

struct RideCase {
    const char* name;
    const char* course;
    Pilot pilot;
    float seconds;
    bool crashes;
    int flipScore = 0;  // what the ride's flips score, when it is clean
};

class RiderContactRideTest : public RiderContactTest,
                             public ::testing::WithParamInterface<RideCase> {};

TEST_P(RiderContactRideTest, IsJudgedAsARiderWould) {
    const RideCase& c = GetParam();
    start(c.course);
    const RideResult r = ride(c.seconds, c.pilot);
    // The ride, for the table of rides in the notes and for whoever retunes the trigger.
    std::printf(
        "%-13s crashed %d at %.2f s, pitch %.0f..%.0f, most turned in one jump %.0f, "
        "hardest landing %.1f m/s, longest air %.2f s, score %d, ends at %.0f deg at "
        "x %.0f\n",
        c.name, r.crashed, r.crashTime, r.lowestPitch, r.highestPitch, r.mostTurned,
        r.hardestLanding, r.airTime, r.score, r.endPitch, r.end.x);
    EXPECT_EQ(r.crashed, c.crashes);
    if (c.crashes) return;
    // A clean ride ends on its wheels, far down the course, with its flips paid.
    EXPECT_LT(std::fabs(r.endPitch), 30);
    EXPECT_GT(r.end.x, 80);
    EXPECT_EQ(r.score, c.flipScore);
}

INSTANTIATE_TEST_SUITE_P(
    Rides, RiderContactRideTest,
    ::testing::Values(RideCase{"riding", "Flat", throttleOnly, 12, false},
                      RideCase{"wheelie", "Flat", wheelie, 12, false},
                      RideCase{"hard_landing", "Drop", levelInTheAir, 8, false},
                      RideCase{"back_flip", "Kicker", flip(1), 8, false, 100},
                      RideCase{"front_flip", "Kicker", flip(-1), 8, false, 150},
                      RideCase{"on_the_head", "Kicker", halfFlip, 8, true},
                      RideCase{"loop_out", "Flat", loopOut, 8, true},
                      RideCase{"wall", "Wall", throttleOnly, 8, true},
                      // off the end of the course, into the crash volume under it
                      RideCase{"off_the_end", "Cliff", throttleOnly, 10, true}),
    [](const ::testing::TestParamInfo<RideCase>& info) { return std::string(info.param.name); });

}  // namespace
