// Sections: material files | RenderScene | Camera | MeshRenderer | DirectionalLight |
//           Environment | ParticleEffect | type registrations
#include "platform/render/render.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/world.h"

namespace kv {

// ---- material files -----------------------------------------------------------------------

namespace {

using Json = nlohmann::json;

// Turns either accepted form into a Color; anything else throws with the file, the field and the
// offending value.
Color parseColor(const Json& value, const std::string& file, const std::string& field) {
    const std::string expected = "a colour: [r, g, b, a] of 0..1 or \"#rrggbb\" / \"#rrggbbaa\"";
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so a three-number array gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw SceneError(file, field, "expected " + expected);
            c[i] = value[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The search starts at index 1 to skip the '#'. Checking the digits first means std::stoi
        // below cannot throw or accept a sign such as "+f".
        const bool hexDigits = text.size() > 1 && text.find_first_not_of("0123456789abcdefABCDEF",
                                                                         1) == std::string::npos;
        if (text[0] == '#' && hexDigits && (text.size() == 7 || text.size() == 9)) {
            auto channel = [&](size_t i) {
                // Reads the two digits of channel i, which start at 1 + 2 * i. In "#d02020"
                // channel 0 is "d0", that is 208, giving 208 / 255 or about 0.816.
                return float(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
            };
            return {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
        }
    }
    throw SceneError(file, field, "expected " + expected + ", got " + value.dump());
}

float parseNumber(const Json& value, const std::string& file, const std::string& field) {
    if (!value.is_number()) throw SceneError(file, field, "expected a number, got " + value.dump());
    return value.get<float>();
}

// A function-local static is built on first use, so the library is ready however early a caller
// asks for it.
std::map<std::string, std::shared_ptr<Material>>& materialLibrary() {
    static std::map<std::string, std::shared_ptr<Material>> library;
    return library;
}

}  // namespace

// Starts from the defaults in Material and overwrites only the fields the file names. The first
// problem found throws, so a partly read material is never returned.
Material loadMaterialFile(const std::string& assetsRoot, const std::string& path) {
    const std::string full = assetsRoot + "/" + path;
    std::ifstream in(full);
    if (!in) throw SceneError(path, "", "material file not found under " + assetsRoot);
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw SceneError(path, "", std::string("not valid JSON: ") + e.what());
    }
    // The object test comes first because value() throws on other JSON types. A missing "format"
    // reads as 0 and is refused.
    if (!doc.is_object() || doc.value("format", 0) != 1)
        throw SceneError(path, "/format", "expected a JSON object with \"format\": 1");
    Material m;
    m.name = path;
    for (const auto& [key, value] : doc.items()) {
        const std::string field = "/" + key;
        if (key == "format") continue;
        if (key == "color") {
            m.color = parseColor(value, path, field);
        } else if (key == "texture") {
            if (!value.is_string())
                throw SceneError(path, field, "expected a texture path under assets/");
            m.mainTexture.path = value.get<std::string>();
            // Checked at load time, so a missing texture is reported against the material file and
            // field that name it.
            if (!std::filesystem::exists(assetsRoot + "/" + m.mainTexture.path))
                throw SceneError(path, field,
                                 "no texture \"" + m.mainTexture.path + "\" under assets/");
        } else if (key == "specular") {
            m.specular = parseNumber(value, path, field);
        } else if (key == "shininess") {
            m.shininess = parseNumber(value, path, field);
        } else if (key == "tiling") {
            if (!value.is_array() || value.size() != 2)
                throw SceneError(path, field, "expected [x, y]");
            m.tiling = {parseNumber(value[0], path, field), parseNumber(value[1], path, field)};
        } else {
            // Unknown keys are errors, so a misspelt field is reported instead of silently leaving
            // its default in place.
            throw SceneError(
                path, field,
                "unknown material field (expected color, texture, specular, shininess, tiling)");
        }
    }
    return m;
}

// Finds or loads the one Material shared by all who name the file. The root is part of the key, so
// the same relative path under two roots gives two materials.
std::shared_ptr<Material> materialPtrOf(const std::string& assetsRoot, const MaterialAsset& asset) {
    const std::string key = assetsRoot + "/" + asset.path;
    auto& library = materialLibrary();
    if (auto it = library.find(key); it != library.end()) return it->second;
    std::shared_ptr<Material> material;
    try {
        material = std::make_shared<Material>(loadMaterialFile(assetsRoot, asset.path));
    } catch (const SceneError& e) {
        log(LogLevel::error, "material {}", e.what());
        material = std::make_shared<Material>();
        material->name = asset.path + " (unreadable)";
        material->color = {1, 0, 1, 1};
    }
    // The fallback is stored too, so a bad file is logged once and not read again until
    // clearMaterialLibrary().
    library.emplace(key, material);
    return material;
}

// The reference stays valid only while the library or some renderer still holds the material, so
// don't keep it across clearMaterialLibrary().
Material& materialOf(const MaterialAsset& asset) {
    return *materialPtrOf(world().assetsRoot(), asset);
}

// Renderers hold shared pointers and keep the materials they have. A file loaded afterwards gives
// a new object, so edits to it don't reach those renderers.
void clearMaterialLibrary() {
    materialLibrary().clear();
}

// ---- RenderScene --------------------------------------------------------------------------

namespace {

// Appends unless already present, so the list keeps activation order. RenderScene relies on that
// order: light() and environment() take the front entry.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

RenderScene& RenderScene::current() {
    static RenderScene scene;
    return scene;
}

// Sorts a copy, leaving cameras_ in activation order.
std::vector<Camera*> RenderScene::camerasInOrder() const {
    std::vector<Camera*> ordered = cameras_;
    std::sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) {
        // std::sort does not keep equal items in order, so the serial breaks ties and the drawing
        // order stays the same from call to call.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
    return ordered;
}

// The earliest activated Environment wins; when it deactivates, the next in the list takes over.
// The defaults are static so the returned reference outlives the call.
const Environment& RenderScene::environment() const {
    static const Environment defaults;
    return environments_.empty() ? defaults : *environments_.front();
}

void RenderScene::stepParticles(float dt) {
    // simulate() does not touch effects_, which keeps this iteration valid. Code added there must
    // not activate or deactivate effects.
    for (ParticleEffect* effect : effects_) effect->simulate(dt);
}

// ---- Camera -------------------------------------------------------------------------------

namespace {
// Nothing resets this counter, so a later camera gets a higher serial even after earlier ones are
// gone.
uint64_t nextCameraSerial = 0;
}

Camera::Camera() : serial_(nextCameraSerial++) {}

// Returns a unit quaternion, which the matrix conversion in viewMatrix() needs; otherwise the view
// would be scaled or skewed.
Quat Camera::viewRotation() const {
    const Quat q = gameObject().rotation();
    const float lengthSquared = glm::dot(q, q);
    // The isfinite test is needed besides the comparison, because NaN is not less than anything
    // and would pass through.
    if (lengthSquared < 1e-12f || !std::isfinite(lengthSquared)) {
        // viewMatrix() comes through here on each call, so without the flag the warning would be
        // repeated endlessly. The flag is mutable because this method is const.
        if (!warnedZeroRotation_) {
            warnedZeroRotation_ = true;
            log(LogLevel::warn,
                "{}: the rotation is all zero (unset?); the camera uses no rotation", describe());
        }
        return identityQuat();
    }
    return q / std::sqrt(lengthSquared);
}

// Builds the camera's pose, rotation first and then translation, and inverts it to map world to
// camera space. An unrotated camera at z = 5 sees the world origin at (0, 0, -5). The object's
// scale is left out on purpose of the pose, so it does not affect the view.
Mat4 Camera::viewMatrix() const {
    const Mat4 world = glm::translate(Mat4(1), eyePosition()) * glm::mat4_cast(viewRotation());
    return glm::inverse(world);
}

// The aspect is width over height and must not be zero; nearClip must be above zero and differ
// from farClip, or the perspective divisions break down.
Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

void Camera::onActivated() {
    addOnce(RenderScene::current().cameras_, this);
}
void Camera::onDeactivated() {
    // The list holds raw pointers, so a camera has to be removed before it is destroyed.
    std::erase(RenderScene::current().cameras_, this);
}

// ---- MeshRenderer -------------------------------------------------------------------------

void MeshRenderer::onBuilt() {
    if (!material.empty()) {
        // The inline fields are ignored when a file is named, so a value that differs from the
        // defaults is pointed out to the scene's author.
        if (color != Color{} || !texture.empty())
            log(LogLevel::warn,
                "{}: names the material {} and its own color/texture; the material wins",
                describe(), material.path);
        // Leaves ownsMaterial_ false, so a later ownMaterial() copies instead of editing the
        // library's material.
        material_ = materialPtrOf(gameObject().world().assetsRoot(), material);
        return;
    }
    material_ = std::make_shared<Material>();
    material_->name = describe();
    material_->color = color;
    material_->mainTexture = texture;
    // This material was made for this renderer alone, so ownMaterial() can hand it out without
    // copying.
    ownsMaterial_ = true;
}

// Changes made through this reference show on every renderer that shares the material. After
// ownMaterial() it refers to the private copy.
Material& MeshRenderer::sharedMaterial() {
    return *material_;
}

Material& MeshRenderer::ownMaterial() {
    if (!ownsMaterial_) {
        // The copy is complete before the old pointer is released, so the source stays alive while
        // it is read. References taken earlier still refer to the shared material.
        material_ = std::make_shared<Material>(*material_);
        material_->name += " (copy for " + describe() + ")";
        ownsMaterial_ = true;
    }
    return *material_;
}

// The pointer must not be null, since the accessors dereference it unchecked. Replacing an own
// copy can destroy it, so references from ownMaterial() must not be kept past this call.
void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> shared) {
    material_ = std::move(shared);
    ownsMaterial_ = false;
}

void MeshRenderer::onActivated() {
    addOnce(RenderScene::current().renderers_, this);
}
void MeshRenderer::onDeactivated() {
    std::erase(RenderScene::current().renderers_, this);
}

// ---- DirectionalLight ---------------------------------------------------------------------

Vec3 DirectionalLight::direction() const {
    // Normalizing removes any length a non-unit rotation would add. An unrotated light gives (0,
    // 0, -1).
    return glm::normalize(gameObject().rotation() * Vec3(0, 0, -1));
}

void DirectionalLight::onActivated() {
    // Activation order decides which light is used, so switching the first light off and on moves
    // it behind the others.
    addOnce(RenderScene::current().lights_, this);
}
void DirectionalLight::onDeactivated() {
    std::erase(RenderScene::current().lights_, this);
}

// ---- Environment --------------------------------------------------------------------------

void Environment::onActivated() {
    addOnce(RenderScene::current().environments_, this);
}
void Environment::onDeactivated() {
    std::erase(RenderScene::current().environments_, this);
}

// ---- ParticleEffect -----------------------------------------------------------------------

namespace {

// Visits the object's own effects before its children's, depth first. The plain function pointer
// accepts only lambdas without captures.
void forEachEffectBelow(GameObject& object, void (*action)(ParticleEffect&)) {
    for (ParticleEffect* effect : object.getComponents<ParticleEffect>()) action(*effect);
    for (GameObject* child : object.children()) forEachEffectBelow(*child, action);
}

}  // namespace

void ParticleEffect::play() {
    forEachEffectBelow(gameObject(), [](ParticleEffect& e) { e.playSelf(); });
}

void ParticleEffect::stop() {
    forEachEffectBelow(gameObject(), [](ParticleEffect& e) { e.stopSelf(); });
}

void ParticleEffect::playSelf() {
    // After stopSelf() this test passes even while old particles are alive; they stay and count
    // towards maxParticles in the new run.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    emitClock_ = 0;
    emitCarry_ = 0;
    // The burst comes out at once, without waiting for the next simulate().
    emit(burst);
}

// Leaves particles_ alone, so simulate() goes on moving and ageing what is already in flight.
void ParticleEffect::stopSelf() {
    playing_ = false;
    emitting_ = false;
}

// Places new particles in world space from the object's pose at this moment, so later movement of
// the object does not drag live ones along.
void ParticleEffect::emit(int count) {
    const GameObject& object = gameObject();
    const Quat rotation = object.rotation();
    const Vec3 origin = object.position();
    const float lengthSquared = glm::dot(direction, direction);
    const Vec3 axis =
        rotation * (lengthSquared > 0 ? direction / std::sqrt(lengthSquared) : Vec3(0, 1, 0));
    // Two directions across the axis, to tilt particles within the spread cone.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 across1 = glm::normalize(glm::cross(axis, helper));
    // Both inputs are perpendicular and of unit length when the rotation is, so no normalizing is
    // needed.
    const Vec3 across2 = glm::cross(axis, across1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // At 0 all particles follow the axis; at 180 the cosine reaches -1 and the cone becomes a full
    // sphere.
    const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // Particles above the cap are dropped, not queued: with 290 alive and a cap of 300, a burst of
    // 20 adds 10. A zero or negative count adds none.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosTilt = 1.0f - unit(random_) * (1.0f - std::cos(maxTilt));
        // Rounding can push the square of cosTilt just above 1; the max keeps the root from
        // becoming NaN.
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float turn = unit(random_) * glm::two_pi<float>();
        const Vec3 heading =
            axis * cosTilt + (across1 * std::cos(turn) + across2 * std::sin(turn)) * sinTilt;
        Particle p;
        // The start lies along the particle's own heading, up to emitRadius out, so particles fly
        // away from the origin when speed is positive.
        p.position = origin + heading * (emitRadius * unit(random_));
        p.velocity = heading * speed;
        particles_.push_back(p);
    }
}

// Existing particles age and expire before new ones are emitted, so newcomers keep age 0 and their
// starting place until the next step.
void ParticleEffect::simulate(float dt) {
    if (dt < 0) dt = 0;
    const Vec3 fall(0, -9.81f * gravity * dt, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity acts within the same step: at gravity 1 and
        // dt 0.1, a resting particle gains -0.981 and moves -0.0981.
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });

    if (emitting_) {
        emitClock_ += dt;
        float emitTime = dt;
        if (emitClock_ >= duration) {
            // The duration test also keeps fmod from dividing by zero, so a looping effect of
            // duration 0 emits its first burst and ends.
            if (looping && duration > 0) {
                emitClock_ = std::fmod(emitClock_, duration);
                // Fires one burst however many cycles a long step spans.
                emit(burst);
            } else {
                emitTime -= emitClock_ - duration;
                emitting_ = false;
            }
        }
        // Carries fractions between steps so low rates still emit: at rate 20 and dt 0.03, the
        // first step owes 0.6 and emits none, the second reaches 1.2, emits one and keeps 0.2. The
        // max discards the negative time that a negative duration would give.
        emitCarry_ += rate * std::max(0.0f, emitTime);
        const int count = int(emitCarry_);
        emitCarry_ -= float(count);
        emit(count);
    }
    // An ended effect counts as playing until its last particle dies, which also blocks playSelf()
    // until then.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::onActivated() {
    addOnce(RenderScene::current().effects_, this);
    if (playOnCreate) playSelf();
}

void ParticleEffect::onDeactivated() {
    std::erase(RenderScene::current().effects_, this);
    stopSelf();
    // Unlike stop(), this discards live particles; off the scene's list they would no longer be
    // stepped and would reappear frozen on reactivation.
    particles_.clear();
}

// ---- type registrations -------------------------------------------------------------------

KV_TYPE(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    // Scene files say "near" and "far", while the members are nearClip and farClip.
    t.field("near", &Camera::nearClip);
    t.field("far", &Camera::farClip);
    t.field("depth", &Camera::depth);
    // The names stand in the same order as the CameraClear enumerators; keep the two lists in
    // step.
    t.field("clear", &Camera::clear, {"sky", "color", "depth", "nothing"});
    t.field("clearColor", &Camera::clearColor);
}

KV_TYPE(MeshRenderer) {
    // Listed in the order of the MeshShape enumerators.
    t.field("mesh", &MeshRenderer::mesh,
            {"box", "sphere", "capsule", "cylinder", "plane", "track"});
    // Stored as a path string through FieldCodec; onBuilt() later resolves it to the shared
    // material.
    t.field("material", &MeshRenderer::material);
    t.field("color", &MeshRenderer::color);
    t.field("texture", &MeshRenderer::texture);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

KV_TYPE(DirectionalLight) {
    t.field("color", &DirectionalLight::color);
    t.field("intensity", &DirectionalLight::intensity);
    t.field("shadows", &DirectionalLight::shadows);
    t.field("shadowStrength", &DirectionalLight::shadowStrength);
    t.field("shadowDistance", &DirectionalLight::shadowDistance);
}

KV_TYPE(Environment) {
    t.field("skyTop", &Environment::skyTop);
    t.field("skyHorizon", &Environment::skyHorizon);
    t.field("skyBottom", &Environment::skyBottom);
    t.field("ambientSky", &Environment::ambientSky);
    t.field("ambientGround", &Environment::ambientGround);
    t.field("fog", &Environment::fog);
    t.field("fogStart", &Environment::fogStart);
    t.field("fogEnd", &Environment::fogEnd);
}

KV_TYPE(ParticleEffect) {
    t.field("duration", &ParticleEffect::duration);
    t.field("looping", &ParticleEffect::looping);
    t.field("playOnCreate", &ParticleEffect::playOnCreate);
    t.field("rate", &ParticleEffect::rate);
    t.field("burst", &ParticleEffect::burst);
    t.field("lifetime", &ParticleEffect::lifetime);
    t.field("speed", &ParticleEffect::speed);
    t.field("spread", &ParticleEffect::spread);
    t.field("direction", &ParticleEffect::direction);
    t.field("emitRadius", &ParticleEffect::emitRadius);
    t.field("size", &ParticleEffect::size);
    t.field("endSize", &ParticleEffect::endSize);
    t.field("startColor", &ParticleEffect::startColor);
    t.field("endColor", &ParticleEffect::endColor);
    t.field("gravity", &ParticleEffect::gravity);
    t.field("maxParticles", &ParticleEffect::maxParticles);
    // Same order as ParticleBlend.
    t.field("blend", &ParticleEffect::blend, {"alpha", "additive"});
    // Both operations act on the whole subtree, so triggering a parent also drives the effects on
    // its children.
    t.op("Play", &ParticleEffect::play);
    t.op("Stop", &ParticleEffect::stop);
}

}  // namespace kv
