// Scene-file fields of ParticleEffect:
//   duration, looping, playOnCreate, rate, burst, lifetime, speed, spread, direction,
//   emitRadius, size, endSize, startColor, endColor, gravity, maxParticles,
//   blend ("alpha"|"additive"); operations Play, Stop
#pragma once

#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

enum class ParticleBlend { alpha, additive };

// Simple CPU particles. While playing, the effect emits `burst` particles at
// once and `rate` per second for `duration` seconds (again and again when
// looping) from its object's current position; particles fly at `speed` within
// `spread` degrees of `direction` (in the object's axes), fall with `gravity`
// (in units of 9.81 m/s^2), grow from `size` to `endSize` and fade from
// `startColor` to `endColor` over `lifetime` seconds of scaled game time.
class ParticleEffect final : public Component {
  public:
    float duration = 1;
    bool looping = true;
    bool playOnCreate = true;  // plays whenever it becomes active in the scene
    float rate = 20;
    int burst = 0;
    float lifetime = 1;
    float speed = 2;
    float spread = 20;
    Vec3 direction{0, 1, 0};
    float emitRadius = 0;
    float size = 0.25f;
    float endSize = 0.25f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;
    int maxParticles = 300;
    ParticleBlend blend = ParticleBlend::alpha;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };

    // Plays this effect and every effect on the children of its object.
    void play();
    // Stops emitting here and in the children; live particles fade out.
    void stop();
    // From play() until stop(), or until a non-looping effect has emitted for
    // `duration` and its last particle has died.
    bool isPlaying() const { return playing_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the particles by `dt` seconds (the platform calls this once a frame).
    void simulate(float dt);

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    void playSelf();
    void stopSelf();
    void emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float emitClock_ = 0;  // seconds into the current emission cycle
    float emitCarry_ = 0;  // fraction of a particle owed by the rate
    std::minstd_rand random_{20250101u};
};

}  // namespace kv
