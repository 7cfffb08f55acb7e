/*
 * Plays a landing thud from the physics step and a flip chime from the frame tick. Each step
 * compares both wheels' velocities with those of the step before, turns the larger change into a
 * volume, and plays the thud if that is above zero and the gap has passed. The chime answers a
 * rise in GUIController::flipAmount.
 */
#include "bike/ride_sounds.h"

#include <algorithm>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/reflection.h"

KV_TYPE(RideSounds) {
    t.field("landingThud", &RideSounds::landingThud);
    t.field("flipChime", &RideSounds::flipChime);
    t.field("softestLanding", &RideSounds::softestLanding);
    t.field("hardestLanding", &RideSounds::hardestLanding);
    t.field("quietestThud", &RideSounds::quietestThud);
    t.field("landingGap", &RideSounds::landingGap);
}

void RideSounds::setUp() {
    // Kept apart because physicsTick overwrites the source's volume; scaling from the live value
    // would compound from thud to thud.
    thudFullVolume_ = landingThud->volume;
    flipCoinsHeard_ = GUIController::flipAmount;
}

// The flip coins only rise when a flip pays; they fall back when a fresh attempt
// starts, and the next flip chimes from there.
void RideSounds::tick() {
    const int flipCoins = GUIController::flipAmount;
    if (flipCoins > flipCoinsHeard_) flipChime->play();
    flipCoinsHeard_ = flipCoins;
}

float RideSounds::thudVolumeFor(float impact) const {
    if (impact < softestLanding) return 0;
    // With the default values an impact of 5.75 gives hardness 0.5, so 0.25 + 0.75 x 0.5 = 0.625
    // of the full volume.
    const float hardness =
        std::clamp((impact - softestLanding) / (hardestLanding - softestLanding), 0.0f, 1.0f);
    return thudFullVolume_ * (quietestThud + (1 - quietestThud) * hardness);
}

void RideSounds::physicsTick() {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!bike || Motorcycle_Controller::crash || Motorcycle_Controller::crashed) {
        // The first step after this only records velocities, so a stale one can't pass for a
        // landing.
        wheelsKnown_ = false;
        return;
    }
    if (bike != bikeWatched_) {  // a fresh bike at a checkpoint: its wheels start afresh
        bikeWatched_ = bike;
        wheelsKnown_ = false;
    }
    const kv::Vec3 rear = bike->rearWheel->velocity();
    const kv::Vec3 front = bike->frontWheel->velocity();
    if (wheelsKnown_) {
        const float impact =
            std::max(glm::length(rear - rearVelocity_), glm::length(front - frontVelocity_));
        const double now = kv::time().time;
        const float volume = thudVolumeFor(impact);
        if (volume > 0 && now - lastThudAt_ >= landingGap) {
            landingThud->setVolume(volume);
            landingThud->play();
            lastThudAt_ = now;
        }
    }
    rearVelocity_ = rear;
    frontVelocity_ = front;
    wheelsKnown_ = true;
}
