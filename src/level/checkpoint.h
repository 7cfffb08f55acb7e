// A checkpoint on the course: a trigger volume that, when the rider passes it,
// becomes the place where a crashed rider is put back on a new bike, and saves
// the stunt score of that moment.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class Checkpoint : public kv::Behaviour {
  public:
    // ---- class-wide state ----
    // The last checkpoint passed in this level scene; absent once its scene goes.
    static kv::Ref<kv::GameObject> lastPoint;
    static kv::TemplateAsset moto;  // the bike a crashed rider is put back on
    static int scoreAtLastPoint;    // the stunt score when the last checkpoint was passed

    // ---- scene values ----
    kv::TemplateAsset motorcycleTemplate;  // the whole bike-and-rider object
    std::string tagToCheck = "Player";     // only this tag activates the checkpoint
    kv::Color activatedColor{0, 1, 0, 1};
    kv::Ref<kv::MeshRenderer> objectToChangeColor;  // the checkpoint's visible marker

    // ---- entry points ----
    void setUp() override;
    void onTriggerEntry(kv::Collider& other) override;

    // A new bike at the last checkpoint, with the score saved there; without a
    // checkpoint passed, the level is reloaded instead, so there is always a bike.
    static void Reset();
    // The current bike goes and a new one comes at the last checkpoint; without a
    // checkpoint passed, the current bike stays and the level is reloaded.
    static void replaceBike();
    // The level scene loaded again to put the rider back: score 0, "Respawn" = 1.
    static void reloadLevel();

  private:
    kv::Ref<kv::SoundSource> audioSource;
};
