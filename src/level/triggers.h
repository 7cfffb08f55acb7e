// An older referee for a trigger volume on the rider, a reduced BodyTrigger: it
// judges contacts by the same tags and counts crashes in the same saved
// "crashed", but leaves the results, the payout, the continue and the respawn to
// the live BodyTrigger. A scene with Triggers also holds a BodyTrigger.
#pragma once

#include "platform/audio/sound_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class Triggers : public kv::Behaviour {
  public:
    // ---- class-wide flags ----
    static bool finish;  // the finish was reached through this handler

    // ---- scene values ----
    kv::SoundAsset bonesCrackSound, hitSound, oohCrowdSound;

    // ---- state ----
    int Prize = 0;  // read at set-up; the payout is BodyTrigger's
    int count = 0;  // crashes of the attempt

    // ---- entry points ----
    void setUp() override;
    void onTriggerEntry(kv::Collider& other) override;

    // A new bike at the last checkpoint at once (the level reloaded without one).
    void CheckReload();
    void RewardVideo();  // the offer shown, with no countdown
    void LateFail();     // the fail panel
    void LateReload();   // the level scene loaded again, "Respawn" and score untouched

  private:
    void crashSequence();

    kv::Ref<kv::SoundSource> bonesCrackSC, hitSC, oohCrowdSC;
};
