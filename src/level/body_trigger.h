// The referee on the rider's body: every collider entering the body's trigger is
// judged by its tag. "Finish" wins the level, "EndCube" locks the rear wheel,
// "Checkpoint" is left to the checkpoint, anything else is a crash, and so is a
// bike left standing past the upright with the rider held off the ground. The
// crashes of an attempt are counted in the saved "crashed" so they survive a
// reload; from that count come the lives, the continue offer with its countdown,
// and the level's end (complete or failed panel, payout, unlocking, advert,
// analytics).
//
// Crash, finish, payout and the offer: body_trigger.cpp. Putting the rider back
// (at the last checkpoint or by reloading the level): body_trigger_respawn.cpp.
#pragma once

#include <cstdint>

#include "platform/audio/sound_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/routine.h"
#include "platform/ui/widgets.h"

class Motorcycle_Controller;

class BodyTrigger : public kv::Behaviour {
  public:
    // ---- class-wide flags ----
    static kv::Ref<BodyTrigger> instance;  // the live body trigger, set at creation
    static bool finish;                    // the current bike has reached the finish

    // ---- scene values ----
    kv::SoundAsset bonesCrackSound, hitSound, oohCrowdSound;  // the three sounds of a crash

    // ---- state ----
    bool adBool = true;  // the level-end advert may still be asked for in this attempt
    bool isWin = false;  // the attempt is decided: complete or fail panel opened
    kv::Ref<kv::SoundSource> bonesCrackSC, hitSC, oohCrowdSC;
    int totalAmount = 0;                     // the coin balance as read at set-up
    int Prize = 0;                           // the level's prize as read at set-up
    int count = 0;                           // crashes of the attempt
    kv::Ref<kv::ui::Image> rewardTimer;      // the continue offer's countdown bar
    kv::RoutineHandle respawnRoutine;        // the countdown step waiting now
    kv::Ref<Motorcycle_Controller> ownBike;  // the bike this body rides, found at set-up
    float stalledFor = 0;                    // seconds the bike has stood on its tail or nose

    // ---- entry points ----
    void onCreate() override;
    void setUp() override;
    void onTriggerEntry(kv::Collider& other) override;
    void tick() override;

    // ---- level end ----
    void LateShow();  // "LateSh" in 2 s
    void LateSh();    // the complete panel, once per attempt
    void Unlock();    // opens the next level and pays the coins
    void LateFail();  // "LateFa" in 1.5 s
    void LateFa();    // the fail panel, once per attempt
    // The maker's other games in place of the fail panel; no level-end advert
    // follows in this attempt.
    void gamelinkimg();

    // ---- the continue offer ----
    void RewardVideo();  // "Reward" in 0.5 s
    void Reward();       // opens the offer and starts its countdown

    // ---- putting the rider back (body_trigger_respawn.cpp) ----
    void respawn();      // at once: at the checkpoint, else by a reload
    void CheckReload();  // "CheckRe" in 2 s
    void CheckRe();      // a new bike at the last checkpoint
    void LateReload();   // "LateRe" in 2 s
    void LateRe();       // reloads the level scene
    void stopRespawnRoutine();

  private:
    static constexpr int livesPerAttempt = 3;
    static constexpr int crashesUntilFail = 4;
    // A bike turned past the upright with a wheel on the ground for this long stands
    // on its tail (or nose): its rear end can hold it, and the rider, off the ground.
    static constexpr float standingSeconds = 1;
    static constexpr float groundReach = 0.5f;  // m below a wheel's centre (radius 0.33)
    uint32_t groundLayers = 0;                  // everything but the bike and the rider
    bool paid_ = false;                         // this attempt's coins are added to the balance

    bool standsPastUpright() const;

    kv::Routine rewardRoutine();
    void crashSequence();
    void lockRearWheel();
};
