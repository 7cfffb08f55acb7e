/*
 * Shows a second bike that follows the poses kept from a level's best ride. A scene load drops the
 * previous ghost, looks up the level's track (remembered in read_ from one load to the next) and
 * builds one object for each part of the track, with copies of the bike's meshes under it. Each
 * frame start then places those objects from the track at the time passed since start_. The
 * track's parts, parts_ and poses_ share one index, so their order must stay the same.
 */
#include "app/ride/ride_ghost.h"

#include <fmt/format.h>

#include <map>
#include <system_error>

#include "app/ride/best_rides.h"
#include "app/ride/bike_parts.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "state/ghost_setting.h"
#include "state/saved_keys.h"

namespace korvane {
namespace {

// Each mesh of the bike with the part it moves with: its nearest ancestor (or itself) among the
// parts of the track.
void collectMeshes(const kv::GameObject& object, int part,
                   const std::map<const kv::GameObject*, int>& parts,
                   std::vector<std::pair<const kv::MeshRenderer*, int>>& meshes) {
    // A part found here replaces the inherited one for this object and everything below it, so a
    // mesh under a nested part follows that part and not the outer one.
    if (const auto found = parts.find(&object); found != parts.end()) part = found->second;
    // The walk starts with part -1, so a mesh with no track part above it is left out, as nothing
    // would move it.
    if (const auto* mesh = object.getComponent<kv::MeshRenderer>();
        mesh && part >= 0 && mesh->mesh != kv::MeshShape::track && object.activeInHierarchy())
        meshes.emplace_back(mesh, part);
    for (const kv::GameObject* child : object.children())
        collectMeshes(*child, part, parts, meshes);
}

// A drawn copy of `source` under `part`, holding the pose it has on the bike's own part.
void copyMesh(kv::World& world, const kv::MeshRenderer& source, const kv::GameObject& bikePart,
              kv::GameObject& part) {
    const kv::GameObject& from = source.gameObject();
    kv::GameObject* copy = world.createObject(from.name(), &part);
    // Undoing the part's rotation turns world offsets into the part's own space. With an unrotated
    // part at x = 5 and a mesh at x = 6, the copy sits at local x = 1 and keeps that place as the
    // ghost's part moves.
    const kv::Quat toPart = glm::inverse(bikePart.rotation());
    copy->setLocalPosition(toPart * (from.position() - bikePart.position()));
    copy->setLocalRotation(toPart * from.rotation());
    copy->setScale(from.scale());
    auto* mesh = copy->addComponent<kv::MeshRenderer>();
    mesh->mesh = source.mesh;
    mesh->castShadows = false;
    mesh->receiveShadows = false;
    kv::Material& material = mesh->ownMaterial();
    material.color = RideGhost::look;
    material.mainTexture = {};
    material.specular = 0.3f;
}

}  // namespace

RideGhost::RideGhost(const BestRides& bestRides, const GhostSetting& setting)
    : bestRides_(bestRides), setting_(setting) {}

std::shared_ptr<const PoseTrack> RideGhost::trackOfLevel(int level) {
    const std::optional<uint64_t> bestEnd = bestRides_.bestEndState(level);
    // A null track is remembered too, so a missing or refused file is not tried again, nor its
    // warning repeated, until the level or its best ride changes.
    if (!read_ || read_->level != level || read_->bestEnd != bestEnd)
        read_ = ReadTrack{level, bestEnd, readTrack(level, bestEnd)};
    return read_->track;
}

std::shared_ptr<const PoseTrack> RideGhost::readTrack(int level,
                                                      std::optional<uint64_t> bestEnd) const {
    const std::filesystem::path file = bestRides_.posesFileOf(level);
    // With an error code symlink_status reports failure instead of throwing, and a status that
    // could not be read counts as no file.
    std::error_code error;
    // A link in its place counts as there, to be refused with a warning.
    if (level < 1 || level > rideLevels || bestRides_.folderRefused() ||
        !std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return nullptr;
    try {
        auto track = std::make_shared<const PoseTrack>(readPoseTrackFile(file));
        // An empty bestEnd is unequal to every hash, so poses left without a best ride are refused
        // here as well.
        if (bestEnd != track->rideEndStateHash) {
            kv::log(
                kv::LogLevel::warn,
                "{}: the poses are of the ride that ended in {:016x}, the level's best ride is {}; "
                "no ghost until the level is won faster",
                file.string(), track->rideEndStateHash,
                bestEnd ? fmt::format("{:016x}", *bestEnd) : std::string("none"));
            return nullptr;
        }
        return track;
    } catch (const PoseTrackError& e) {
        kv::log(kv::LogLevel::error, "{}; no ghost until the level is won faster", e.what());
        return nullptr;
    }
}

void RideGhost::sceneLoaded() {
    // Cleared ahead of the early returns below, so in a scene without a ghost frameStart finds no
    // track and does nothing.
    track_.reset();
    parts_.clear();
    root_ = {};
    kv::World& scene = kv::world();
    if (scene.activeSceneName() != "Main" || !setting_.shown()) return;
    kv::GameObject* bike = findBike(scene);
    if (!bike) return;
    const int level = kv::store().getInt(keys::levelNumber);
    std::shared_ptr<const PoseTrack> track = trackOfLevel(level);
    if (!track) return;
    // Set before spawn, which poses the ghost at once and measures its time from here.
    start_ = kv::time().time;
    spawn(*bike, std::move(track));
}

void RideGhost::spawn(kv::GameObject& bike, std::shared_ptr<const PoseTrack> track) {
    kv::World& scene = bike.world();
    std::map<const kv::GameObject*, int> bikeParts;
    // Every part is looked up before any object is created, so a track that does not fit the bike
    // leaves the scene as it was.
    for (size_t p = 0; p < track->parts.size(); ++p) {
        const kv::GameObject* part = partAt(bike, track->parts[p]);
        if (!part) {
            kv::log(
                kv::LogLevel::error,
                "{}: part \"{}\" is no part of the bike {}; no ghost until the level is won faster",
                bestRides_.posesFileOf(kv::store().getInt(keys::levelNumber)).string(),
                track->parts[p], bike.path());
            return;
        }
        bikeParts.emplace(part, int(p));
    }
    std::vector<std::pair<const kv::MeshRenderer*, int>> meshes;
    collectMeshes(bike, -1, bikeParts, meshes);

    kv::GameObject* root = scene.createObject("Ghost");
    std::vector<const kv::GameObject*> partOf(track->parts.size());
    // The map is ordered by pointer; turning it round gives the bike's part for each track index,
    // so parts_ can be filled in the track's order.
    for (const auto& [object, index] : bikeParts) partOf[size_t(index)] = object;
    for (size_t p = 0; p < track->parts.size(); ++p)
        parts_.emplace_back(scene.createObject(partOf[p]->name(), root));
    for (const auto& [mesh, part] : meshes)
        copyMesh(scene, *mesh, *partOf[size_t(part)], *parts_[size_t(part)]);
    root_ = kv::Ref<kv::GameObject>(root);
    track_ = std::move(track);
    ended_ = false;
    kv::log(kv::LogLevel::info, "ghost: the best ride of {:.2f} s, {} parts and {} meshes",
            track_->endSeconds(), parts_.size(), meshes.size());
    // Runs after track_ and root_ are set, since without them it returns early. It puts the new
    // parts in their first pose now instead of at the next frame start.
    frameStart();
}

void RideGhost::frameStart() {
    kv::GameObject* root = root_.get();
    if (!track_ || !root) return;
    // The end takes two frames. For a track of 12 s with frames at 11.99, 12.01 and 12.03 s, the
    // second shows the last pose and sets ended_, and the third hides the ghost and drops the
    // track, so later calls return above.
    if (ended_) {
        root->setActive(false);  // the ride it shows ended in the frame before
        track_.reset();
        return;
    }
    const double seconds = kv::time().time - start_;
    // The level's time is counted from another start than the recording's, so it may pass the
    // last sample by a rounding: the frame that reaches the end still shows it.
    ended_ = seconds >= track_->endSeconds() - endTolerance;
    track_->posesAt(seconds, poses_);
    for (size_t p = 0; p < parts_.size(); ++p)
        if (kv::GameObject* part = parts_[p].get()) {
            // The lane is added to the world position, so the ghost keeps to the same side however
            // the bike is turned.
            part->setPosition(poses_[p].position + lane);
            part->setRotation(poses_[p].rotation);
        }
}

}  // namespace korvane
