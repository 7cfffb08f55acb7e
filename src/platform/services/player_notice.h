// A one-line notice to the player that stays a few seconds: where a shared picture went,
// whether progress is being saved, whether a tapped link opened.
#pragma once

#include <string>

namespace kv {

class PlayerNotice {
  public:
    virtual ~PlayerNotice() = default;
    // Frame thread. A new notice replaces the one on screen and starts its time again.
    virtual void show(std::string text) = 0;
    // Any thread: shown at the start of the next frame, as show() would.
    virtual void post(std::string text) = 0;
};

}  // namespace kv
