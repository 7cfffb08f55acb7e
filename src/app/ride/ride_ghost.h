// The ghost of a level's best ride: a see-through copy of the bike and rider that rides the
// kept poses of that ride (app/ride/pose_track.h) beside the player, by the level's own time since
// it started, and goes where the track ends. It is drawn only: its objects carry mesh
// renderers and nothing else (no body, no collider, no behaviour), so the player's ride is the
// same bit for bit with or without it.
//
// Shown in the level scene "Main" when the ghost switch is on and the level's best ride has a
// pose file that belongs to it. A pose file that cannot be read or does not fit the bike is
// logged (the file, the line, what it holds) and shows no ghost.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/ride/pose_track.h"
#include "platform/core/engine_system.h"
#include "platform/scene/object.h"

namespace kv {
class GameObject;
}  // namespace kv

namespace korvane {

class BestRides;
class GhostSetting;

class RideGhost final : public kv::EngineSystem {
  public:
    // The ghost's look: a pale, see-through blue.
    static constexpr kv::Color look{0.72f, 0.86f, 1.0f, 0.38f};
    // The ghost rides a lane behind the bike, away from the camera, so a player on the ghost's
    // line sees their own bike in front of it and not washed out under it.
    static constexpr kv::Vec3 lane{0, 0, -0.8f};
    // A frame this close to the track's last sample has reached it.
    static constexpr double endTolerance = 1e-6;

    RideGhost(const BestRides& bestRides, const GhostSetting& setting);

    // Poses the ghost at this frame's level time, before the frame's physics and drawing.
    void frameStart() override;
    void sceneLoaded() override;

  private:
    // The level's track, read once while its best ride stays the same (a restart reads nothing).
    std::shared_ptr<const PoseTrack> trackOfLevel(int level);
    std::shared_ptr<const PoseTrack> readTrack(int level, std::optional<uint64_t> bestEnd) const;
    void spawn(kv::GameObject& bike, std::shared_ptr<const PoseTrack> track);

    struct ReadTrack {
        int level;
        std::optional<uint64_t> bestEnd;
        std::shared_ptr<const PoseTrack> track;  // null: none, or none usable
    };

    const BestRides& bestRides_;
    const GhostSetting& setting_;
    std::optional<ReadTrack> read_;
    std::shared_ptr<const PoseTrack> track_;  // the one the ghost rides now
    kv::Ref<kv::GameObject> root_;
    std::vector<kv::Ref<kv::GameObject>> parts_;  // in the track's order
    double start_ = 0;
    bool ended_ = false;  // the last frame posed reached the track's end
    std::vector<PartPose> poses_;
};

}  // namespace korvane
