// The sounds of the ride beside the motor: a thud when the bike comes down on a
// wheel, louder the harder it lands, and a chime when a flip pays its coins.
//
//   {"type": "RideSounds", "landingThud": "Ride Sounds/Landing Thud",
//    "flipChime": "Ride Sounds/Flip Chime", "softestLanding": 2.5, "hardestLanding": 9}
//
// A landing is a wheel's velocity changing by more than softestLanding metres a
// second in one physics step (riding, gravity and the drive change it far less);
// its thud plays at quietestThud of the thud's scene volume, rising to the full
// volume at hardestLanding. A wheel that touches down a moment after the other
// (within landingGap seconds) adds no second thud. The wreck of a crash makes no
// thuds: the crash has its own sounds.
#pragma once

#include "platform/audio/sound_source.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"

class Motorcycle_Controller;

class RideSounds : public kv::Behaviour {
  public:
    // ---- scene values ----
    kv::Ref<kv::SoundSource> landingThud;
    kv::Ref<kv::SoundSource> flipChime;
    float softestLanding = 2.5f;  // m/s of sudden change: a landing from here up
    float hardestLanding = 9;     // m/s: a landing this hard thuds at full volume
    float quietestThud = 0.25f;   // the softest landing's share of the thud's volume
    float landingGap = 0.3f;      // seconds in which one landing thuds once

    void setUp() override;
    void tick() override;
    void physicsTick() override;

    // The thud's volume for a landing of `impact` m/s (0 below softestLanding).
    float thudVolumeFor(float impact) const;

  private:
    float thudFullVolume_ = 1;  // the thud's volume as the scene set it
    int flipCoinsHeard_ = 0;    // the attempt's flip coins at the last tick
    const Motorcycle_Controller* bikeWatched_ = nullptr;
    bool wheelsKnown_ = false;
    kv::Vec3 rearVelocity_{0}, frontVelocity_{0};
    double lastThudAt_ = -1e9;  // scaled game time
};
