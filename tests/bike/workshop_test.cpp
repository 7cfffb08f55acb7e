// The workshop scene as a person rides it: the keyboard bike held on the throttle
// from the floor up the ramp ("Ground"), off its lip and over the plank, which is
// neither ground nor floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bike/bike_controller.h"
#include "platform/input/input.h"
#include "platform/ui/text_label.h"
#include "support/game_harness.h"

namespace {

TEST(Workshop, TheThrottleRidesUpTheRampAndOverThePlank) {
    gameplay::Game game;
    game.loadScene("Workshop");
    kv::GameObject& body = game.object("Bike/Body");
    kv::GameObject& rearWheel = game.object("Bike/Rear Wheel");
    Bike_Controller& bike = *body.getComponent<Bike_Controller>();
    game.seconds(1);
    EXPECT_TRUE(bike.onGround);

    const kv::GameObject& plank = game.object("Plank");
    const float plankFrom = plank.position().x - plank.scale().x / 2;
    const float plankTo = plank.position().x + plank.scale().x / 2;
    bool groundOnTheRamp = true, offGroundOverThePlank = false, groundAfterThePlank = true;
    float highest = 0;
    kv::input().pressKey("Up");
    while (body.position().x < 50) {
        game.frames(1);
        ASSERT_LT(game.engine().time().time, 20) << "the bike stopped at x " << body.position().x;
        const float x = rearWheel.position().x;
        highest = std::max(highest, body.position().y);
        if (x > 11 && x < 15) groundOnTheRamp = groundOnTheRamp && bike.onGround;
        if (x > plankFrom && x < plankTo) offGroundOverThePlank |= !bike.onGround;
        if (x > plankTo + 4) groundAfterThePlank = groundAfterThePlank && bike.onGround;
    }
    kv::input().releaseAll();

    EXPECT_TRUE(groundOnTheRamp);
    EXPECT_GT(highest, 1.5f);  // up the ramp
    EXPECT_TRUE(offGroundOverThePlank);
    EXPECT_TRUE(groundAfterThePlank);
    EXPECT_NEAR(std::remainder(kv::eulerDegrees(body.rotation()).z, 360.0f), 0, 5)
        << "the bike lands on its wheels";
    EXPECT_GT(bike.currentSpeed(), 5);
    EXPECT_EQ(
        game.object("Bike/Body/Debug Overlay/On Ground").getComponent<kv::ui::TextLabel>()->text,
        "On Ground: True");
}

}  // namespace
