// What the world looks like: cameras, mesh renderers with shared materials, the
// sun light, the scene's sky and ambient light, and particle effects.
//
// Sections: materials | Camera | MeshRenderer | DirectionalLight | Environment |
//           ParticleEffect | RenderScene (engine side: what the backends draw)
//
// Conventions: a camera looks along its object's local -z with local +y up, so an
// unrotated camera at positive z sees the side view with +x to the right. A
// directional light shines along its object's local -z as well.
//
// Scene-file fields (see each type's KV_TYPE in render.cpp):
//   Camera:           fieldOfView, near, far, depth, clear ("sky"|"color"|"depth"|"nothing"),
//   clearColor MeshRenderer:     mesh ("box"|"sphere"|"capsule"|"cylinder"|"plane"|"track"),
//   material,
//                     color, texture (used when no material file is named), castShadows,
//                     receiveShadows
//   DirectionalLight: color, intensity, shadows, shadowStrength, shadowDistance
//   Environment:      skyTop, skyHorizon, skyBottom, ambientSky, ambientGround, fog, fogStart,
//   fogEnd ParticleEffect:   duration, looping, playOnCreate, rate, burst, lifetime, speed, spread,
//                     direction, emitRadius, size, endSize, startColor, endColor, gravity,
//                     maxParticles, blend ("alpha"|"additive"); operations Play, Stop
#pragma once

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace kv {

using Mat4 = glm::mat4;

// ---- materials ----------------------------------------------------------------------------

// How a surface looks. Materials named by a file are shared by every renderer
// that names the file, for the run of the app (a texture set on one shows on all).
//
// A material file under assets/ ("materials/Bike.json"):
//   {"format": 1, "color": "#d02020", "texture": "textures/bike.png",
//    "specular": 0.3, "shininess": 32, "tiling": [1, 1]}
// Every field but "format" is optional.
struct Material {
    std::string name;          // the file it came from, or a description of a copy
    Color color;               // multiplies the texture
    TextureAsset mainTexture;  // empty: plain colour
    float specular = 0.2f;     // strength of the highlight, 0 = matte
    float shininess = 24;      // highlight exponent
    Vec2 tiling{1, 1};         // texture repeats across the surface
};

// A field naming a material file ("materials/Bike.json").
struct MaterialAsset {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const MaterialAsset&) const = default;
};

template <>
struct FieldCodec<MaterialAsset> {
    static constexpr FieldKind kind = FieldKind::asset;
    static constexpr AssetKind assetKind = AssetKind::any;
    static Value get(const MaterialAsset& v) { return v.path; }
    static void set(MaterialAsset& f, const Value& v) { f.path = std::get<std::string>(v); }
};

// Reads a material file (a path under `assetsRoot`). Throws SceneError naming the
// file, the field and what was expected.
Material loadMaterialFile(const std::string& assetsRoot, const std::string& path);

// The shared material of a file under the current world's assets folder, loaded
// on first use. A bad file is logged (file, field, what was expected) and gives a
// magenta material so the fault shows.
Material& materialOf(const MaterialAsset& asset);
std::shared_ptr<Material> materialPtrOf(const std::string& assetsRoot, const MaterialAsset& asset);
// Forgets every loaded material, so the next use reads the files again (tests).
void clearMaterialLibrary();

// ---- Camera -------------------------------------------------------------------------------

enum class CameraClear { sky, color, depth, nothing };

// Draws the world as seen from its object. Enabled cameras draw in order of
// `depth` (lower first; equal depths in creation order); a disabled one draws nothing.
class Camera final : public Component {
  public:
    Camera();

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    CameraClear clear = CameraClear::sky;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};

    // The object's pose as the camera uses it: an all-zero rotation (unset data)
    // reads as no rotation, with a warning logged once per camera.
    Vec3 eyePosition() const { return gameObject().position(); }
    Quat viewRotation() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    uint64_t serial() const { return serial_; }

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    uint64_t serial_;
    mutable bool warnedZeroRotation_ = false;
};

// ---- MeshRenderer -------------------------------------------------------------------------

enum class MeshShape { box, sphere, capsule, cylinder, plane, track };

// Draws a unit shape scaled by its object's scale: box 1 x 1 x 1, sphere of
// diameter 1, capsule and cylinder 2 high (along y) and 1 across, plane 1 x 1
// facing +y. "track" draws the TrackProfile on the same object.
class MeshRenderer final : public Component {
  public:
    MeshShape mesh = MeshShape::box;
    MaterialAsset material;  // a shared material file
    Color color;             // only without a material file: this renderer's own colour
    TextureAsset texture;    // only without a material file: this renderer's own texture
    bool castShadows = true;
    bool receiveShadows = true;

    // The material drawn: the shared one until ownMaterial() makes a copy.
    Material& sharedMaterial();
    // This renderer's own copy of its material, made on the first call; changing
    // it leaves every other renderer alone.
    Material& ownMaterial();
    bool hasOwnMaterial() const { return ownsMaterial_; }
    // Draws with another shared material from now on (drops an own copy).
    void setSharedMaterial(std::shared_ptr<Material> material);
    const Material& drawnMaterial() const { return *material_; }

  protected:
    void onBuilt() override;
    void onActivated() override;
    void onDeactivated() override;

  private:
    std::shared_ptr<Material> material_ = std::make_shared<Material>();
    bool ownsMaterial_ = false;
};

// ---- DirectionalLight ---------------------------------------------------------------------

// The sun: lights every surface from its object's -z direction and casts the
// scene's shadows. One per scene; with several the first activated wins.
class DirectionalLight final : public Component {
  public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.8f;  // 0 = no darkening, 1 = only ambient light in shadow
    float shadowDistance = 60;    // shadows are drawn this far from the camera

    // The direction the light travels, in world space.
    Vec3 direction() const;

  protected:
    void onActivated() override;
    void onDeactivated() override;
};

// ---- Environment --------------------------------------------------------------------------

// Scene-wide look: the sky gradient behind everything (top colour overhead, the
// horizon's haze, the bottom colour a little below the horizon and further down),
// the ambient light (sky colour from above, ground colour from below) and
// distance fog that fades far surfaces into the horizon colour. A scene without
// one gets these defaults.
class Environment final : public Component {
  public:
    Color skyTop{0.23f, 0.45f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.83f, 0.93f, 1};
    Color skyBottom{0.45f, 0.48f, 0.50f, 1};
    Color ambientSky{0.42f, 0.48f, 0.58f, 1};
    Color ambientGround{0.28f, 0.25f, 0.22f, 1};
    bool fog = true;
    float fogStart = 40;
    float fogEnd = 300;

  protected:
    void onActivated() override;
    void onDeactivated() override;
};

// ---- ParticleEffect -----------------------------------------------------------------------

enum class ParticleBlend { alpha, additive };

// Simple CPU particles. While playing, the effect emits `burst` particles at
// once and `rate` per second for `duration` seconds (again and again when
// looping) from its object's current position; particles fly at `speed` within
// `spread` degrees of `direction` (in the object's axes), fall with `gravity`
// (in units of 9.81 m/s^2), grow from `size` to `endSize` and fade from
// `startColor` to `endColor` over `lifetime` seconds of scaled game time.
class ParticleEffect final : public Component {
  public:
    float duration = 1;
    bool looping = true;
    bool playOnCreate = true;  // plays whenever it becomes active in the scene
    float rate = 20;
    int burst = 0;
    float lifetime = 1;
    float speed = 2;
    float spread = 20;
    Vec3 direction{0, 1, 0};
    float emitRadius = 0;
    float size = 0.25f;
    float endSize = 0.25f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;
    int maxParticles = 300;
    ParticleBlend blend = ParticleBlend::alpha;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };

    // Plays this effect and every effect on the children of its object.
    void play();
    // Stops emitting here and in the children; live particles fade out.
    void stop();
    // From play() until stop(), or until a non-looping effect has emitted for
    // `duration` and its last particle has died.
    bool isPlaying() const { return playing_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the particles by `dt` seconds (the platform calls this once a frame).
    void simulate(float dt);

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    void playSelf();
    void stopSelf();
    void emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float emitClock_ = 0;  // seconds into the current emission cycle
    float emitCarry_ = 0;  // fraction of a particle owed by the rate
    std::minstd_rand random_{20250101u};
};

// ---- RenderScene (engine side) ------------------------------------------------------------

// The live render components, kept up to date as they activate and deactivate,
// so backends draw without searching the world.
class RenderScene {
  public:
    static RenderScene& current();

    // Enabled cameras in drawing order.
    std::vector<Camera*> camerasInOrder() const;
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleEffect*>& particleEffects() const { return effects_; }
    DirectionalLight* light() const { return lights_.empty() ? nullptr : lights_.front(); }
    // The active Environment, or the defaults.
    const Environment& environment() const;

    // Advances every active particle effect (the platform calls this in render()).
    void stepParticles(float dt);

  private:
    friend class Camera;
    friend class MeshRenderer;
    friend class DirectionalLight;
    friend class Environment;
    friend class ParticleEffect;

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<Environment*> environments_;
    std::vector<ParticleEffect*> effects_;
};

}  // namespace kv
