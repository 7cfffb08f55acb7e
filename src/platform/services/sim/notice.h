// A one-line notice at the bottom of the screen: where a shared picture went, whether
// progress is being saved. It stays for a few seconds of real time (a paused game does
// not keep it up), over whatever scene is loaded meanwhile: after a load it is built
// again, above the new scene's interface.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/scene/game_object.h"
#include "platform/services/player_notice.h"

namespace kv {

class Notice final : public EngineSystem, public PlayerNotice {
  public:
    static constexpr double defaultSeconds = 3;
    // `name` is its root object's; `row` 0 sits on the bottom edge, each row above the last,
    // so notices of different kinds shown together do not cover each other.
    explicit Notice(std::string name, int row = 0, double seconds = defaultSeconds)
        : name_(std::move(name)), row_(row), seconds_(seconds) {}

    // Frame thread. A new notice replaces the one on screen and starts its time again.
    void show(std::string text) override;
    void post(std::string text) override;
    bool showing() const { return !text_.empty(); }
    const std::string& text() const { return text_; }

    void frameStart() override;   // shows a posted notice; takes it down once its time is up
    void sceneLoaded() override;  // the load took it down with the old scene

  private:
    void build();
    void takeDown();

    std::string name_;
    int row_;
    double seconds_;
    std::string text_;
    double until_ = 0;  // the world's unscaled time at which it goes
    Ref<GameObject> root_;
    std::mutex postedMutex_;
    std::optional<std::string> posted_;
};

}  // namespace kv
