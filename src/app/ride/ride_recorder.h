// Records each ride of a run: from a load of the level scene "Main" to the finish, a crash, a
// restart or reload, or the end of the run. Each ride that reaches the finish is handed on (to
// the kept best rides) with the poses of the bike's parts sampled along it
// (app/ride/pose_sampler.h), for its ghost; with a ride file (app/ride/ride_file.h, --record) every
// ride is also written there, over the one before, so the file holds the last.
//
// The attempt outlasts its ride: put back at a checkpoint after a crash, the rider rides on in
// the same scene, and a finish then is handed on with the attempt's time from the scene's load
// and no ride (app/ride/level_win.h).
//
// As an input tap it sees everything fed to kv::input(); as an engine system, added
// right after the platform (whose event pump feeds input at the frame's start) and
// before pointer routing, it closes each frame's list of input with that frame's
// duration. Touch positions are kept in reference pixels.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ride/level_win.h"
#include "app/ride/pose_sampler.h"
#include "app/ride/ride_file.h"
#include "platform/core/engine_system.h"
#include "platform/input/input_event.h"

namespace kv {
namespace ui {
class UiSystem;
}  // namespace ui
}  // namespace kv

namespace korvane {

class RideRecorder final : public kv::EngineSystem, private kv::InputTap {
  public:
    // Called at each finish of the level; what it throws is logged.
    using WinHandler = std::function<void(const LevelWin&)>;

    // `pointers` gives the window size touches are measured in. Taps kv::input() while it lives.
    RideRecorder(std::optional<std::filesystem::path> file, const kv::ui::UiSystem& pointers,
                 WinHandler onWin = {});
    ~RideRecorder() override;
    RideRecorder(const RideRecorder&) = delete;
    RideRecorder& operator=(const RideRecorder&) = delete;

    void frameStart() override;
    void render() override;
    void sceneLoaded() override;

    // Writes the ride in progress, if any (the run ends mid-ride). Returns the rides
    // that could not be written to the ride file, with the reason, empty when all were.
    std::string finishRun();

  private:
    bool admit(const kv::InputEvent& event) override;
    void startRide();
    void endRide(bool finished);
    void handOn(const LevelWin& win);
    void writeFile(const Ride& ride);

    // The level scene's attempt at its level, from the scene's load to the finish.
    struct Attempt {
        int level;
        double seconds;  // the frames' durations, summed as a ride's are (rideSeconds)
    };

    std::optional<std::filesystem::path> file_;
    const kv::ui::UiSystem& pointers_;
    WinHandler onWin_;
    std::optional<Attempt> attempt_;
    std::optional<Ride> ride_;
    PoseSampler poses_;
    std::vector<kv::InputEvent> pending_;  // fed since the last frame started
    std::string failures_;
};

}  // namespace korvane
