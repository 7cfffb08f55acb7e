/*
 * Measures the bike by riding it in headless games: each measure builds a fresh game, sets the
 * controller's inputs between frames and reads the body's motion after them. The flat-ground
 * measure uses a fixture, the others leave level 1's kicker at full throttle. The flip window
 * repeats the kicker ride for each pair of hold and frame length. A crash takes the bike apart, so
 * the kicker loops check the controller's class-wide crash flag before they read the body again.
 */
#include "support/feel_measures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "bike/motorcycle_controller.h"
#include "platform/core/game_time.h"
#include "support/game_harness.h"

namespace feel {

namespace {

constexpr float kickerLip = 160;        // level 1's kicker ends near here
constexpr float pastTheLanding = 240;   // on the flat after the landing (x 220..232)
constexpr float stoppedTurning = 0.5f;  // rad/s, about 30 degrees a second

// Level 1 at full throttle, its first frame run.
void startLevelOne(gameplay::Game& game) {
    game.store().setInt("LevelNumber", 1);
    game.loadScene("Main");
    game.frames(1);
    game.bike().accelerate = true;
}

// Both conditions are needed: inAir alone would also accept a hop before the lip, and position
// alone a bike still on the ground.
bool leftTheKicker(Motorcycle_Controller& bike) {
    return bike.body->position().x > kickerLip && bike.inAir;
}

}  // namespace

Coast coastOnTheFlat() {
    Coast coast;
    {
        // The block destroys this game before the next is built, because each game installs its
        // store process-wide and clears it when destroyed.
        gameplay::Game game;
        game.loadFixture("bike/flat_ride.json");
        Motorcycle_Controller& bike = game.bike();
        bike.accelerate = true;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            game.frames(1);
            coast.topSpeed = std::max(coast.topSpeed, bike.body->velocity().x);
        }
    }
    gameplay::Game game;
    game.loadFixture("bike/flat_ride.json");
    Motorcycle_Controller& bike = game.bike();
    bike.accelerate = true;
    while (bike.body->velocity().x < 10 && kv::time().time < 10) game.frames(1);
    bike.accelerate = false;
    const float from = bike.body->position().x;
    // Gives up after 3600 frames, leaving stopped false and seconds at 60. The frame has already
    // run when it is counted, so stopping at index 89 records 90 / 60 = 1.5 s.
    for (int frame = 0; frame < 60 * 60 && !coast.stopped; ++frame) {
        game.frames(1);
        coast.stopped = std::fabs(bike.body->velocity().x) < 0.05f;
        coast.seconds = float(frame + 1) / 60;
    }
    coast.distance = bike.body->position().x - from;
    return coast;
}

Release releaseInTheAir(float leanSeconds) {
    gameplay::Game game;
    startLevelOne(game);
    Motorcycle_Controller& bike = game.bike();
    Release release;
    while (!leftTheKicker(bike) && kv::time().time < 16) game.frames(1);
    bike.left = true;
    game.seconds(leanSeconds);
    bike.left = false;
    release.turnAtRelease = bike.body->angularVelocity().z;
    for (int frame = 0; bike.inAir && frame < 3 * 60; ++frame) {
        game.frames(1);
        if (Motorcycle_Controller::crashed) break;  // the crash takes the bike apart
        const float turn = bike.body->angularVelocity().z;
        // Index 29 is the 30th frame, half a second at 60 per second. A ride that lands or crashes
        // sooner leaves the value at 0.
        if (frame + 1 == 30) release.turnAfterHalf = turn;
        // The negative start value doubles as "not found yet", so only the first slow frame is
        // recorded.
        if (release.stopSeconds < 0 && std::fabs(turn) < stoppedTurning)
            release.stopSeconds = float(frame + 1) / 60;
    }
    return release;
}

const char* describe(Landing landing) {
    switch (landing) {
        case Landing::upright:
            return "upright";
        case Landing::backFlip:
            return "flip";
        case Landing::crashed:
            return "crash";
    }
    return "?";
}

Landing backFlipOffTheKicker(float holdSeconds, float frameSeconds) {
    gameplay::Game game;
    startLevelOne(game);
    Motorcycle_Controller& bike = game.bike();
    int heldFrames = -1;  // counted from the frame the bike leaves the kicker
    // The crash takes the bike apart: nothing of it is read once it has crashed.
    while (!Motorcycle_Controller::crashed && kv::time().time < 20) {
        if (bike.body->position().x > pastTheLanding) break;
        if (heldFrames < 0 && leftTheKicker(bike)) heldFrames = 0;
        // The small margin keeps float rounding from adding a frame. A 0.5 s hold at 1/30 s leans
        // for indexes 0 to 14, and index 15, at 0.5 s, lets go.
        bike.left = heldFrames >= 0 && float(heldFrames) * frameSeconds < holdSeconds - 1e-4f;
        if (bike.left) ++heldFrames;
        game.frames(1, frameSeconds);
    }
    // Running out of time before the landing is passed counts as a crash too. The flag is tested
    // first so that a wrecked body is not read.
    if (Motorcycle_Controller::crashed || bike.body->position().x < pastTheLanding)
        return Landing::crashed;
    return Motorcycle_Controller::score >= 100 ? Landing::backFlip : Landing::upright;
}

float backFlipWindow(const std::vector<float>& holds, const std::vector<float>& frameSeconds,
                     std::string* table) {
    if (table) {
        *table += "| hold (s) |";
        for (float dt : frameSeconds) *table += fmt::format(" 1/{:.0f} s |", 1 / dt);
        *table += "\n|---|";
        for (size_t i = 0; i < frameSeconds.size(); ++i) *table += "---|";
        *table += "\n";
    }
    float widest = 0;
    int runStart = -1;
    for (size_t i = 0; i < holds.size(); ++i) {
        bool flipsAtEvery = true;
        if (table) *table += fmt::format("| {:.1f} |", holds[i]);
        for (float dt : frameSeconds) {
            const Landing landing = backFlipOffTheKicker(holds[i], dt);
            // The ride comes before this test, so every frame length is ridden and fills its table
            // cell even after one has failed.
            flipsAtEvery = flipsAtEvery && landing == Landing::backFlip;
            if (table) *table += fmt::format(" {} |", describe(landing));
        }
        if (table) *table += "\n";
        if (!flipsAtEvery) {
            runStart = -1;
            continue;
        }
        if (runStart < 0) runStart = int(i);
        // Measured between holds, not by counting them: flips at 0.5, 0.6 and 0.7 give 0.2 s, and
        // a lone hold gives 0.
        widest = std::max(widest, holds[i] - holds[size_t(runStart)]);
    }
    return widest;
}

}  // namespace feel
