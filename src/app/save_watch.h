// Keeps the player told whether progress is saved: once a frame it has the saved keys try
// again the writes they keep, and a notice says when progress cannot be saved and when it
// is saved again.
#pragma once

#include "platform/core/engine_system.h"

namespace kv {
class KeyStore;
class PlayerNotice;
}  // namespace kv

namespace korvane {

class SaveWatch final : public kv::EngineSystem {
  public:
    static constexpr const char* cannotSave = "Progress cannot be saved right now; still trying";
    static constexpr const char* saved = "Progress saved";

    SaveWatch(kv::KeyStore& store, kv::PlayerNotice& notice) : store_(store), notice_(notice) {}

    void frameStart() override;

  private:
    kv::KeyStore& store_;
    kv::PlayerNotice& notice_;
    bool behind_ = false;  // what the player was last told
};

}  // namespace korvane
