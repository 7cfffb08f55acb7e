// Particle effects as data: play with children, stop, is-playing, bursts, the
// end of a non-looping effect and an emitter that moves. Headless: the platform
// ages the particles without drawing them.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/particle_effect.h"
#include "platform/window/headless/headless_platform.h"

namespace kv::test {
namespace {

// A parent and a child object with the same short effect, in an engine that moves only when a test
// runs frames. The child's effect shows whether play and stop reach below the object they are
// called on.
struct ParticleFixture {
    ParticleFixture() {
        engine.addSystem(&platform);
        parent = engine.world().createObject("Fireworks");
        child = engine.world().createObject("Sparks", parent);
        effect = add(parent);
        childEffect = add(child);
    }
    ParticleEffect* add(GameObject* object) {
        auto* e = object->addComponent<ParticleEffect>();
        // Cleared so that effects start only when a test calls play(), which lets it count
        // particles from a known moment.
        e->playOnCreate = false;
        e->looping = false;
        e->duration = 0.5f;
        // With the half second duration, one full run emits a burst of 10 and then about 40 * 0.5
        // = 20 more.
        e->rate = 40;
        e->burst = 10;
        e->lifetime = 1;
        // The object is active when the component is added, so the effect may have begun before
        // the fields above were set. Stopping it here gives tests an idle effect.
        e->stop();
        return e;
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.5 s is 30 frames and 1.05 s is 63.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine.runFrame(1.0f / 60);
    }

    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    HeadlessPlatform platform;
    GameObject* parent;
    GameObject* child;
    ParticleEffect* effect;
    ParticleEffect* childEffect;
};

TEST(ParticleEffect, PlayStartsThisEffectAndItsChildrenWithABurst) {
    ParticleFixture f;
    EXPECT_FALSE(f.effect->isPlaying());
    f.effect->play();
    EXPECT_TRUE(f.effect->isPlaying());
    EXPECT_TRUE(f.childEffect->isPlaying());
    // No frame has run yet, so play() itself must emit the burst.
    EXPECT_EQ(f.effect->particles().size(), 10u) << "the burst comes out at once";
    f.childEffect->stop();
    EXPECT_TRUE(f.effect->isPlaying()) << "stopping a child leaves its parent";
}

TEST(ParticleEffect, ANonLoopingEffectEmitsForItsDurationThenEndsWithItsLastParticle) {
    ParticleFixture f;
    f.effect->play();
    f.seconds(0.5f);
    // About 30 particles, none of them old enough to die yet. The margin of 2 allows for emission
    // falling on whole frames.
    EXPECT_NEAR(double(f.effect->particles().size()), 10 + 40 * 0.5, 2);
    // Now at 1.1 s. The burst died at 1 s, but particles emitted near 0.5 s live until about 1.5
    // s, so the effect still counts as playing. The next half second reaches 1.6 s, past the last
    // of them.
    f.seconds(0.6f);
    EXPECT_TRUE(f.effect->isPlaying()) << "the last particles still fly";
    f.seconds(0.5f);
    EXPECT_FALSE(f.effect->isPlaying());
    EXPECT_TRUE(f.effect->particles().empty());
}

TEST(ParticleEffect, ALoopingEffectBurstsAgainEachCycleUntilStopped) {
    ParticleFixture f;
    f.effect->looping = true;
    // Without steady emission the count comes from bursts alone, and the 5 s lifetime outlasts the
    // whole test, so nothing is lost from it.
    f.effect->rate = 0;
    f.effect->lifetime = 5;
    f.effect->play();
    // Slightly more than 1 s, so rounding in the summed frame times cannot push the third burst
    // out of the count.
    f.seconds(1.05f);
    EXPECT_EQ(f.effect->particles().size(), 30u) << "bursts at 0, 0.5 and 1 s";
    f.effect->stop();
    // Stopping ends the playing state at once even though 30 particles live on, unlike an effect
    // that runs out by itself.
    EXPECT_FALSE(f.effect->isPlaying());
    f.seconds(1);
    EXPECT_EQ(f.effect->particles().size(), 30u) << "stopped: no new ones, the old ones live on";
    f.effect->play();
    EXPECT_TRUE(f.effect->isPlaying());
}

TEST(ParticleEffect, PlayingWhilePlayingChangesNothing) {
    ParticleFixture f;
    f.effect->play();
    f.effect->play();
    // A second burst would make this 20.
    EXPECT_EQ(f.effect->particles().size(), 10u);
}

TEST(ParticleEffect, ParticlesLeaveFromWhereTheEmitterIsNowAndFallWithGravity) {
    ParticleFixture f;
    // With no speed of their own particles move only by gravity, so x shows where each was
    // released and y how far it fell.
    f.effect->speed = 0;
    f.effect->gravity = 1;
    f.parent->setPosition({5, 2, 0});
    f.effect->play();
    // Checked before a frame runs, so gravity has not moved anything yet.
    for (const auto& p : f.effect->particles()) EXPECT_EQ(p.position, Vec3(5, 2, 0));
    f.parent->setPosition({-5, 0, 0});
    f.seconds(0.5f);
    const auto& particles = f.effect->particles();
    // Half of 9.81 * 0.5 * 0.5 is about 1.2, from a height of 2 down to about 0.8. The limit of
    // 1.1 leaves room for the frame steps.
    EXPECT_LT(particles.front().position.y, 2 - 0.9f)
        << "the first burst fell about 1.2 m in half a second";
    EXPECT_NEAR(particles.front().position.x, 5, 1e-4) << "and stayed where it was let go";
    // The list runs from oldest to newest: front() is from the burst at x = 5 and back() was
    // emitted after the move.
    EXPECT_NEAR(particles.back().position.x, -5, 1e-4) << "the latest came from the moved emitter";
}

TEST(ParticleEffect, SpeedAndSpreadSendParticlesWithinTheConeOfTheDirection) {
    ParticleFixture f;
    f.effect->burst = 200;
    // Must be at least the burst size, or the cap would cut the burst short.
    f.effect->maxParticles = 200;
    f.effect->speed = 3;
    f.effect->spread = 30;
    f.effect->direction = {1, 0, 0};
    f.effect->play();
    for (const auto& p : f.effect->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 3, 1e-4);
        // The cosine falls as the angle grows, so a value of at least cos(30 degrees), about
        // 0.866, means at most 30 degrees off the axis. Spread is thus measured from the direction
        // to the edge of the cone, not across it.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(1, 0, 0)),
                  std::cos(glm::radians(30.0f)) - 1e-4);
    }
}

TEST(ParticleEffect, PlayOnCreatePlaysWhenTheObjectBecomesActiveAndHidingClearsIt) {
    ParticleFixture f;
    GameObject* smoke = f.engine.world().createObject("Smoke");
    // Hidden before the component is added, so that adding it cannot start the effect. The
    // component keeps its defaults here, unlike those made by the fixture.
    smoke->setActive(false);
    auto* effect = smoke->addComponent<ParticleEffect>();
    EXPECT_FALSE(effect->isPlaying()) << "not active yet";
    smoke->setActive(true);
    EXPECT_TRUE(effect->isPlaying());
    f.seconds(0.5f);
    EXPECT_FALSE(effect->particles().empty());
    smoke->setActive(false);
    EXPECT_FALSE(effect->isPlaying());
    // Hiding the object removes the particles already in the air, whereas stop() leaves them to
    // live out their time.
    EXPECT_TRUE(effect->particles().empty());
}

TEST(ParticleEffect, PlayAndStopAreOperationsByName) {
    ParticleFixture f;
    const TypeInfo* type = TypeRegistry::instance().find("ParticleEffect");
    ASSERT_TRUE(type);
    // The empty braces pass no arguments. The operation runs on the parent's effect and is checked
    // on the child's, so the call by name must reach children just as the direct call does.
    type->operation("Play")->call(*f.effect, {});
    EXPECT_TRUE(f.childEffect->isPlaying());
    type->operation("Stop")->call(*f.effect, {});
    EXPECT_FALSE(f.childEffect->isPlaying());
}

}  // namespace
}  // namespace kv::test
