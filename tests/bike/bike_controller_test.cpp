// The keyboard bike on a floating rig: a body and two wheels without gravity, a
// shelf under the body that only the short ray reaches, and a pad far under each
// wheel that only the long rays reach. Nothing touches, so every change of motion
// comes from the controller's forces.
#include "bike/bike_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"
#include "platform/window/headless/headless_platform.h"
#include "support/game_harness.h"

namespace {

class KeyboardBike {
  public:
    explicit KeyboardBike(const std::string& scene = "bike/keyboard_bike.json") {
        game.loadFixture(scene);
        game.frames(1);  // set-ups, and the ground flag of the first tick
        for (const char* part : {"Bike/Body", "Bike/Front Wheel", "Bike/Rear Wheel"}) {
            body(part).setVelocity({0, 0, 0});
            body(part).setAngularVelocity({0, 0, 0});
        }
    }
    ~KeyboardBike() { kv::input().releaseAll(); }

    Bike_Controller& bike() { return *game.object("Bike/Body").getComponent<Bike_Controller>(); }
    kv::RigidBody& body(const std::string& path) {
        return *game.object(path).getComponent<kv::RigidBody>();
    }
    // One frame with these keys held, and then let go.
    void frameHolding(const std::vector<std::string>& keys, float dt = 1.0f / 60) {
        for (const std::string& key : keys) kv::input().pressKey(key);
        game.frames(1, dt);
        kv::input().releaseAll();
    }
    // Of the body and both wheels, which the joints only pass between them.
    float momentumY() {
        float sum = 0;
        for (const char* part : {"Bike/Body", "Bike/Front Wheel", "Bike/Rear Wheel"})
            sum += body(part).mass * body(part).velocity().y;
        return sum;
    }
    std::string line(const std::string& name) {
        return game.object("Bike/Body/Debug Overlay/" + name)
            .getComponent<kv::ui::TextLabel>()
            ->text;
    }

    gameplay::Game game;
};

// A frame too short for a physics step: the overlay shows the velocities as they were set.
constexpr float noStep = 0.001f;

struct Motion {
    kv::Vec3 velocity, angularVelocity;
};

Motion motionOf(kv::RigidBody& body) {
    return {body.velocity(), body.angularVelocity()};
}

void expectSameMotion(const Motion& a, const Motion& b) {
    EXPECT_EQ(a.velocity, b.velocity);
    EXPECT_EQ(a.angularVelocity, b.angularVelocity);
}

TEST(BikeController, TheShortRayAloneDecidesWhenTheLongRaysMiss) {
    KeyboardBike rig;
    rig.game.object("Rear Pad").setActive(false);
    rig.game.object("Front Pad").setActive(false);
    rig.game.frames(1);
    EXPECT_TRUE(rig.bike().isGrounded());
    EXPECT_TRUE(rig.bike().onGround);

    rig.game.object("Shelf").setActive(false);
    rig.game.frames(1);
    EXPECT_FALSE(rig.bike().isGrounded());
    EXPECT_FALSE(rig.bike().onGround);
}

TEST(BikeController, ALongRayOnAnythingButTheGroundOverrulesTheShortRay) {
    KeyboardBike rig;
    ASSERT_TRUE(rig.bike().isGrounded());
    EXPECT_FALSE(rig.bike().onGround);  // the pads are neither "Ground" nor "Floor"

    kv::GameObject& rearPad = rig.game.object("Rear Pad");
    rearPad.setTag("Ground");
    rig.game.frames(1);
    EXPECT_TRUE(rig.bike().onGround);

    rearPad.setTag("Untagged");
    rearPad.setName("Floor");
    rig.game.frames(1);
    EXPECT_TRUE(rig.bike().onGround);

    // The pad under the rear wheel decides; the one under the front is asked only
    // when nothing lies under the rear.
    rig.game.object("Front Pad").setName("Floor");
    rearPad.setName("Rear Pad");
    rig.game.frames(1);
    EXPECT_FALSE(rig.bike().onGround);
    rearPad.setActive(false);
    rig.game.frames(1);
    EXPECT_TRUE(rig.bike().onGround);
}

TEST(BikeController, TheLongRaysDecideEvenWithNothingUnderTheBody) {
    KeyboardBike rig;
    rig.game.object("Shelf").setActive(false);
    rig.game.object("Rear Pad").setTag("Ground");
    rig.game.frames(1);
    EXPECT_FALSE(rig.bike().isGrounded());
    EXPECT_TRUE(rig.bike().onGround);
}

// Each rig runs alone: the controller reads the keys and casts its rays in the running game.
Motion leanHolding(const std::vector<std::string>& keys) {
    KeyboardBike rig;
    rig.game.object("Rear Pad").setTag("Ground");
    rig.game.frames(1);
    EXPECT_TRUE(rig.bike().onGround);
    rig.frameHolding(keys);
    rig.game.frames(2);  // the forces act over the next step
    return motionOf(rig.body("Bike/Body"));
}

TEST(BikeController, LeftAndRightTogetherLeanBackOnly) {
    const Motion both = leanHolding({"Left", "Right"});
    const Motion back = leanHolding({"Left"});
    expectSameMotion(both, back);
    EXPECT_GT(back.angularVelocity.z, 0);  // nose up
    EXPECT_LT(leanHolding({"Right"}).angularVelocity.z, 0);
}

TEST(BikeController, LeaningInTheAirTurnsLessAndLiftsNothing) {
    struct Lean {
        float turn = 0, lift = 0;
    } ground, air;
    for (auto [grounded, out] : {std::pair{true, &ground}, std::pair{false, &air}}) {
        KeyboardBike rig;
        rig.game.object("Rear Pad").setTag(grounded ? "Ground" : "Untagged");
        rig.game.frames(1);
        ASSERT_EQ(rig.bike().onGround, grounded);
        rig.frameHolding({"Left"});
        rig.game.frames(2);
        *out = {rig.body("Bike/Body").angularVelocity().z, rig.momentumY()};
    }
    EXPECT_GT(ground.turn, air.turn);
    EXPECT_GT(air.turn, 0);
    EXPECT_NEAR(ground.lift, 30 * 0.02f, 1e-4);  // the push under the front wheel, one step long
    EXPECT_NEAR(air.lift, 0, 1e-6);
}

struct WheelSpins {
    float front = 0, rear = 0;
};

// The impulses act at once: they are read before any step.
WheelSpins spinsHolding(const std::vector<std::string>& keys, float dt = 1.0f / 60,
                        float horsePower = 12) {
    KeyboardBike rig;
    rig.bike().horsePower = horsePower;
    rig.frameHolding(keys, dt);
    return {rig.body("Bike/Front Wheel").angularVelocity().z,
            rig.body("Bike/Rear Wheel").angularVelocity().z};
}

TEST(BikeController, UpAndDownTogetherDriveAndThenReverseInTheSameTick) {
    const WheelSpins drive = spinsHolding({"Up"});
    const WheelSpins reverse = spinsHolding({"Down"});
    const WheelSpins both = spinsHolding({"Up", "Down"});
    EXPECT_LT(drive.rear, 0);  // turns the bike towards +x
    EXPECT_EQ(drive.front, 0);
    EXPECT_GT(reverse.front, 0);
    EXPECT_FLOAT_EQ(reverse.rear, -drive.rear);
    EXPECT_NEAR(both.rear, 0, 1e-6);
    EXPECT_EQ(both.front, reverse.front);
}

TEST(BikeController, TheDriveImpulseGrowsWithTheFrameAndTheHorsePower) {
    const float spin = spinsHolding({"Up"}).rear;
    EXPECT_FLOAT_EQ(spinsHolding({"Up"}, 1.0f / 30).rear, 2 * spin);
    EXPECT_FLOAT_EQ(spinsHolding({"Up"}, 1.0f / 60, 24).rear, 2 * spin);
}

// Space pushes 100 N for one step at every frame, whatever the frame lasts: a
// second held at 60 frames a second lifts the bike twice as hard as at 30.
TEST(BikeController, TheLiftDependsOnTheFrameRate) {
    auto liftAt = [](int framesPerSecond) {
        KeyboardBike rig;
        kv::input().pressKey("Space");
        rig.game.frames(framesPerSecond, 1.0f / framesPerSecond);
        kv::input().releaseAll();
        rig.game.frames(2,
                        1.0f / framesPerSecond);  // the last frame's push acts over the next step
        return rig.momentumY();
    };
    const float at30 = liftAt(30), at60 = liftAt(60);
    EXPECT_NEAR(at30, 30 * 100 * 0.02f, 0.01f);  // newton seconds: a frame's push, one step long
    EXPECT_NEAR(at60, 60 * 100 * 0.02f, 0.01f);
}

TEST(BikeController, TheSpeedIsTheRearWheelsAlongTheGround) {
    KeyboardBike rig;
    rig.body("Bike/Rear Wheel").setVelocity({3, 4, 0});
    rig.game.frames(1, noStep);
    EXPECT_NEAR(rig.bike().currentSpeed(), 3, 1e-4);
}

TEST(BikeController, TheOverlayShowsThreeLinesAtTheTopLeft) {
    KeyboardBike rig;
    rig.game.frames(1);
    EXPECT_EQ(rig.line("Velocity"), "Velocity: (0.0, 0.0, 0.0)");
    EXPECT_EQ(rig.line("Speed"), "Speed: 0");
    EXPECT_EQ(rig.line("On Ground"), "On Ground: False");

    const kv::Vec2 window{1280, 720};
    const float tops[] = {10, 25, 40};
    const char* names[] = {"Velocity", "Speed", "On Ground"};
    for (int i = 0; i < 3; ++i) {
        const auto rect = kv::ui::screenRectOf(
            rig.game.object(std::string("Bike/Body/Debug Overlay/") + names[i]), window);
        ASSERT_TRUE(rect) << names[i];
        EXPECT_EQ(*rect, (kv::ui::ScreenRect{20, tops[i], 300, 100})) << names[i];
    }
}

// The rectangles are window pixels, not the canvas's reference pixels that other widgets scale by.
TEST(BikeController, TheOverlayKeepsItsPixelsInAWindowOfAnySize) {
    kv::HeadlessPlatform window;
    window.setResolution(800, 600, false);
    KeyboardBike rig;
    rig.game.frames(1);
    const auto rect =
        kv::ui::screenRectOf(rig.game.object("Bike/Body/Debug Overlay/On Ground"), {800, 600});
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, (kv::ui::ScreenRect{20, 40, 300, 100}));
    const auto* canvas = rig.game.object("Bike/Body/Debug Overlay").getComponent<kv::ui::Canvas>();
    EXPECT_EQ(canvas->scaleFor({800, 600}), 1);  // so the text keeps its size too
}

TEST(BikeController, TheOverlayFollowsTheBike) {
    KeyboardBike rig;
    rig.body("Bike/Body").setVelocity({1.26f, -0.04f, 0});
    rig.body("Bike/Rear Wheel").setVelocity({2.5f, 0, 0});
    rig.game.object("Rear Pad").setName("Floor");
    rig.game.frames(1, noStep);
    EXPECT_EQ(rig.line("Velocity"), "Velocity: (1.3, 0.0, 0.0)");
    EXPECT_EQ(rig.line("Speed"), "Speed: 2.5");
    EXPECT_EQ(rig.line("On Ground"), "On Ground: True");
}

TEST(BikeController, TheOverlayLinesReadAsTheBikeShowsThem) {
    EXPECT_EQ(Bike_Controller::velocityLine({-1.25f, 10.06f, -0.049f}),
              "Velocity: (-1.2, 10.1, 0.0)");
    EXPECT_EQ(Bike_Controller::speedLine(0.125f), "Speed: 0.125");
    EXPECT_EQ(Bike_Controller::speedLine(12), "Speed: 12");
    EXPECT_EQ(Bike_Controller::groundLine(true), "On Ground: True");
    EXPECT_EQ(Bike_Controller::groundLine(false), "On Ground: False");
}

TEST(BikeController, TheOverlayHidesWithTheController) {
    KeyboardBike rig;
    kv::GameObject& overlay = rig.game.object("Bike/Body/Debug Overlay");
    EXPECT_TRUE(overlay.activeInHierarchy());
    rig.bike().setEnabled(false);
    rig.game.frames(1);
    EXPECT_FALSE(overlay.activeInHierarchy());
    rig.bike().setEnabled(true);
    rig.game.frames(1);
    EXPECT_TRUE(overlay.activeInHierarchy());
}

}  // namespace
