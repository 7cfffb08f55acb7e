/*
 * Spawns particles inside a cone, moves and ages them step by step, and works out when an effect
 * has finished. Activation registers the effect with RenderScene and may start it; starting fires
 * the burst, and from then on simulate() adds particles at the steady rate and removes expired
 * ones. Two flags carry the state: emitting_ means new particles are still due, while playing_
 * also covers the time until the last one dies. Starting and stopping walk the object's whole
 * subtree, whereas simulate() advances one effect only.
 */
#include "platform/render/particle_effect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "platform/render/render_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

namespace kv {

namespace {

void forEachEffectBelow(GameObject& object, void (*action)(ParticleEffect&)) {
    for (ParticleEffect* effect : object.getComponents<ParticleEffect>()) action(*effect);
    for (GameObject* child : object.children()) forEachEffectBelow(*child, action);
}

}  // namespace

void ParticleEffect::play() {
    forEachEffectBelow(gameObject(), [](ParticleEffect& e) { e.playSelf(); });
}

void ParticleEffect::stop() {
    forEachEffectBelow(gameObject(), [](ParticleEffect& e) { e.stopSelf(); });
}

void ParticleEffect::playSelf() {
    // Playing again while already playing does nothing, so no second burst fires and the clock
    // keeps its place.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    emitClock_ = 0;
    emitCarry_ = 0;
    emit(burst);
}

void ParticleEffect::stopSelf() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::emit(int count) {
    const GameObject& object = gameObject();
    const Quat rotation = object.rotation();
    const Vec3 origin = object.position();
    const float lengthSquared = glm::dot(direction, direction);
    // A zero direction falls back to straight up, which avoids dividing by zero.
    const Vec3 axis =
        rotation * (lengthSquared > 0 ? direction / std::sqrt(lengthSquared) : Vec3(0, 1, 0));
    // Two directions across the axis, to tilt particles within the spread cone.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The helper must not be parallel to the axis, or this cross product would be zero and could
    // not be normalized. An axis of (0, 1, 0) picks the x helper and gives (0, 0, -1).
    const Vec3 across1 = glm::normalize(glm::cross(axis, helper));
    const Vec3 across2 = glm::cross(axis, across1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosTilt = 1.0f - unit(random_) * (1.0f - std::cos(maxTilt));
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float turn = unit(random_) * glm::two_pi<float>();
        const Vec3 heading =
            axis * cosTilt + (across1 * std::cos(turn) + across2 * std::sin(turn)) * sinTilt;
        Particle p;
        p.position = origin + heading * (emitRadius * unit(random_));
        p.velocity = heading * speed;
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt < 0) dt = 0;
    const Vec3 fall(0, -9.81f * gravity * dt, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });

    if (emitting_) {
        emitClock_ += dt;
        float emitTime = dt;
        if (emitClock_ >= duration) {
            if (looping && duration > 0) {
                // Keeps the overshoot so cycles do not drift: with duration 1, a clock of 1.2
                // becomes 0.2.
                emitClock_ = std::fmod(emitClock_, duration);
                emit(burst);
            } else {
                // Only the part of the step before the end emits: with duration 1, a step of 0.1
                // that reaches 1.05 counts as 0.05.
                emitTime -= emitClock_ - duration;
                emitting_ = false;
            }
        }
        emitCarry_ += rate * std::max(0.0f, emitTime);
        const int count = int(emitCarry_);
        emitCarry_ -= float(count);
        emit(count);
    }
    // Checked after emission, so particles born in this step keep the effect playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::onActivated() {
    RenderScene::addOnce(RenderScene::current().effects_, this);
    // Runs on every activation, so an effect that is switched off and on again starts afresh.
    if (playOnCreate) playSelf();
}

void ParticleEffect::onDeactivated() {
    // The scene holds raw pointers, so an inactive effect must leave the list.
    std::erase(RenderScene::current().effects_, this);
    stopSelf();
    particles_.clear();
}

KV_TYPE(ParticleEffect) {
    t.field("duration", &ParticleEffect::duration);
    t.field("looping", &ParticleEffect::looping);
    t.field("playOnCreate", &ParticleEffect::playOnCreate);
    t.field("rate", &ParticleEffect::rate);
    t.field("burst", &ParticleEffect::burst);
    t.field("lifetime", &ParticleEffect::lifetime);
    t.field("speed", &ParticleEffect::speed);
    t.field("spread", &ParticleEffect::spread);
    t.field("direction", &ParticleEffect::direction);
    t.field("emitRadius", &ParticleEffect::emitRadius);
    t.field("size", &ParticleEffect::size);
    t.field("endSize", &ParticleEffect::endSize);
    t.field("startColor", &ParticleEffect::startColor);
    t.field("endColor", &ParticleEffect::endColor);
    t.field("gravity", &ParticleEffect::gravity);
    t.field("maxParticles", &ParticleEffect::maxParticles);
    t.field("blend", &ParticleEffect::blend, {"alpha", "additive"});
    // Registers the subtree-wide play(), not playSelf().
    t.op("Play", &ParticleEffect::play);
    t.op("Stop", &ParticleEffect::stop);
}

}  // namespace kv
