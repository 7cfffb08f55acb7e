// A one-line notice to the player that stays a few seconds: where a shared picture went,
// whether progress is being saved.
#pragma once

#include <string>

namespace kv {

class PlayerNotice {
  public:
    virtual ~PlayerNotice() = default;
    // Frame thread. A new notice replaces the one on screen and starts its time again.
    virtual void show(std::string text) = 0;
};

}  // namespace kv
