/*
 * Draws the 3D scene: shadow map, sky, opaque surfaces, transparent ones and particles. beginFrame
 * comes first: it flattens the scene into items_, one per mesh part, and may fill the shadow map.
 * drawCamera can then run for several cameras, each culling and drawing those same items with that
 * same map. batchesFor groups items into instanced draws and uploads their instances to one shared
 * buffer, so its batches must be drawn before it is called again. shadowStrength_ is set for each
 * camera before the lit passes and decides which program variants they use.
 */
#include "platform/render/gl/world_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/directional_light.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace kv::gl {

namespace {

constexpr const char* glslVersion = "#version 300 es\n";

// The lit program with the parts a surface uses (see lit.vert).
std::string litSource(const char* stage, bool takesShadows, bool highlight) {
    // GLSL wants the version line before all else, so the defines follow it.
    std::string source = glslVersion;
    if (takesShadows) source += "#define TAKES_SHADOWS\n";
    if (highlight) source += "#define HIGHLIGHT\n";
    // The stage is recognised by its address, not its text, so callers must pass
    // shaders::litVertex itself.
    if (stage == shaders::litVertex) source += shaders::instanceTransform;
    return source + stage;
}

// The depth-only program places instances as the lit one does.
std::string depthVertexSource() {
    return std::string(glslVersion) + shaders::instanceTransform + shaders::depthVertex;
}

// The sky is a grid over the screen whose corners carry the gradient's colour, so
// the fragments only pass a colour on.
constexpr int skyColumns = 32, skyRows = 18;
// How far below the horizon (the y of a view direction) the sky reaches its bottom colour
// (sky.vert has the same).
constexpr float skyBottomReach = 0.25f;

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

void setVec3(ShaderProgram& p, const char* name, const Vec3& v) {
    glUniform3f(p.uniform(name), v.x, v.y, v.z);
}

void setMat4(ShaderProgram& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

// Near to far, batches and their instances alike: hidden fragments then fail the
// depth test before they are shaded.
constexpr auto nearer = [](const auto* a, const auto* b) {
    return a->viewDistance < b->viewDistance;
};

// Items that may share one instanced draw: same mesh and the same material look.
auto lookKey(const void* mesh, const Material& m, const Texture& t, bool receiveShadows) {
    // Colour is left out because each instance carries its own. Whatever else drawLit sets from a
    // batch's look must be in the key, or the whole batch would take its first item's value.
    return std::make_tuple(mesh, t.id, m.specular, m.shininess, m.tiling.x, m.tiling.y,
                           receiveShadows);
}

}  // namespace

WorldRenderer::WorldRenderer(TextureCache& textures)
    : textures_(textures), sky_("sky", shaders::skyVertex, shaders::skyFragment) {
    // The buffer gets its storage in batchesFor, and the lit and depth programs are built at first
    // use.
    glGenBuffers(1, &instanceBuffer_);
    makeSkyGrid();
}

ShaderProgram& WorldRenderer::litProgram(bool takesShadows, bool highlight) {
    // Bit 0 is shadows and bit 1 the highlight, so a shiny shadowed surface uses index 3;
    // setLightUniforms walks the variants by the same bits.
    std::unique_ptr<ShaderProgram>& lit =
        lit_[size_t((takesShadows ? 1 : 0) | (highlight ? 2 : 0))];
    if (!lit) {
        const std::string name =
            std::string("lit") + (takesShadows ? ", shadowed" : "") + (highlight ? ", shiny" : "");
        lit = std::make_unique<ShaderProgram>(
            name, litSource(shaders::litVertex, takesShadows, highlight).c_str(),
            litSource(shaders::litFragment, takesShadows, highlight).c_str());
    }
    return *lit;
}

void WorldRenderer::makeSkyGrid() {
    std::vector<Vec2> corners;
    // Corners span -1 to 1 both ways with row 0 at the bottom: 33 by 19, 627 in all, well within
    // 16-bit indices.
    for (int r = 0; r <= skyRows; ++r)
        for (int c = 0; c <= skyColumns; ++c)
            corners.emplace_back(-1.0f + 2.0f * float(c) / skyColumns,
                                 -1.0f + 2.0f * float(r) / skyRows);
    std::vector<uint16_t> indices;
    for (int r = 0; r < skyRows; ++r)
        for (int c = 0; c < skyColumns; ++c) {
            // The cell's lower left corner and the one above it: with 33 corners to a row, row 1,
            // column 2 gives 35 and 68. Indices are stored row by row, which lets drawSky start at
            // a chosen row.
            const auto a = uint16_t(r * (skyColumns + 1) + c), b = uint16_t(a + skyColumns + 1);
            indices.insert(indices.end(),
                           {a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b});
        }
    skyIndexCount_ = GLsizei(indices.size());
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(Vec2)), corners.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glGenBuffers(1, &skyIndices_);
    // The index buffer binding is part of the vertex array, so this must happen while skyVao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

WorldRenderer::~WorldRenderer() {
    glDeleteBuffers(1, &skyIndices_);
    glDeleteBuffers(1, &skyVertices_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void WorldRenderer::gather(const RenderScene& scene) {
    // Items hold raw mesh pointers, so the list is emptied before the mesh cache may let meshes
    // go.
    items_.clear();
    meshes_.dropUnused();
    for (const MeshRenderer* renderer : scene.renderers()) {
        const MeshEntry* entry = meshes_.meshFor(*renderer);
        if (!entry) continue;
        const GameObject& object = renderer->gameObject();
        const Material& material = renderer->drawnMaterial();
        const Texture& texture = textures_.get(material.mainTexture.path);
        const Instance instance{object.position(), glm::normalize(object.rotation()),
                                object.scale(), material.color};
        // One world-space box serves every part of the renderer, so culling keeps or drops its
        // parts together.
        const Aabb bounds =
            entry->bounds.transformed(instance.scale, instance.rotation, instance.position);
        for (const MeshPart& part : entry->parts) {
            DrawItem item;
            item.mesh = part.mesh.get();
            // Without a coarse mesh the full one casts the shadow.
            item.coarse = part.coarse ? part.coarse.get() : item.mesh;
            item.drawn = item.mesh;
            item.closed = part.closed;
            // Only addresses are kept: the material and texture must stay in place until the
            // frame's last drawCamera.
            item.material = &material;
            item.texture = &texture;
            item.instance = instance;
            item.bounds = bounds;
            item.castShadows = renderer->castShadows;
            item.receiveShadows = renderer->receiveShadows && part.takesShadows;
            // A see-through colour, or a texture with any such pixel, sends the whole part to the
            // sorted pass. An alpha of 0.9995 still counts as opaque.
            item.transparent = material.color.a < 0.999f || texture.hasAlpha;
            item.viewDistance = 0;
            items_.push_back(item);
        }
    }
}

void WorldRenderer::beginFrame(const RenderScene& scene, const Camera* shadowCamera, float aspect,
                               const QualitySettings& quality) {
    // Counts add up over the shadow pass and the cameras until the next beginFrame.
    counts_ = {};
    quality_ = quality;
    gather(scene);
    // Stays false if the shadow pass is skipped or gives up early; drawCamera then uses strength 0
    // and the unshadowed programs.
    shadowsDrawn_ = false;
    // A size of 0 or less turns shadows off and frees the map; a changed size makes a new one, and
    // otherwise the map is kept from frame to frame.
    if (quality.shadowMapSize <= 0)
        shadowMap_.reset();
    else if (!shadowMap_ || shadowMap_->size() != quality.shadowMapSize)
        shadowMap_ = std::make_unique<ShadowMap>(quality.shadowMapSize);
    const DirectionalLight* light = scene.light();
    if (shadowMap_ && shadowCamera && light && light->shadows && light->shadowStrength > 0)
        drawShadows(scene, *shadowCamera, aspect);
}

void WorldRenderer::drawShadows(const RenderScene& scene, const Camera& camera, float aspect) {
    const Frustum view(camera.projectionMatrix(aspect) * camera.viewMatrix());
    // Boxes turned inside out: the first item's corners replace both ends, so it needs no special
    // case.
    Aabb receivers{Vec3(1e30f), Vec3(-1e30f)}, casters = receivers;
    bool anyReceiver = false, anyCaster = false;
    for (const DrawItem& item : items_) {
        // Casters count wherever they are, since one outside the view can throw its shadow into
        // it; receivers matter only where the camera sees them.
        if (item.castShadows) {
            casters.min = glm::min(casters.min, item.bounds.min);
            casters.max = glm::max(casters.max, item.bounds.max);
            anyCaster = true;
        }
        if (item.receiveShadows && view.intersects(item.bounds)) {
            receivers.min = glm::min(receivers.min, item.bounds.min);
            receivers.max = glm::max(receivers.max, item.bounds.max);
            anyReceiver = true;
        }
    }
    if (!anyCaster || !anyReceiver) return;
    shadowMap_->fit(*scene.light(), camera, aspect, receivers, casters);

    // Casters with their coarse meshes (a shadow map texel is larger than where the two
    // differ; the coarse surface lies inside the full one, so it never shadows it).
    const Frustum lightVolume(shadowMap_->lightViewProjection());
    std::vector<const DrawItem*> visible;
    for (DrawItem& item : items_)
        if (item.castShadows && lightVolume.intersects(item.bounds)) {
            // The choice of mesh is shared by the passes; visibleItems sets it back to the full
            // one for the screen.
            item.drawn = item.coarse;
            visible.push_back(&item);
        }
    // Depth needs no material, so batches go by mesh alone and objects of different looks share a
    // draw.
    const std::vector<Batch> batches = batchesFor(visible, false);

    shadowMap_->beginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on slanted surfaces, to keep a surface
    // from shadowing itself through small depth differences.
    glPolygonOffset(1.5f, 2.0f);
    if (!depthOnly_)
        depthOnly_ = std::make_unique<ShaderProgram>("depth", depthVertexSource().c_str(),
                                                     shaders::depthFragment);
    depthOnly_->use();
    setMat4(*depthOnly_, "uViewProjection", shadowMap_->lightViewProjection());
    for (const Batch& b : batches) {
        // A solid's back faces lie behind its front faces as the light sees them; planes
        // and open meshes cast from both sides.
        if (b.look->closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        b.look->drawn->drawInstances(instanceBuffer_, b.first, b.count);
        ++counts_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsDrawn_ = true;
}

// Sorts the items so that equal ones are neighbours, then cuts the list where the key changes.
// Meshes A, B, A become A, A, B: one batch starting at 0 with count 2, and one at 2 with count 1.
// Instances are uploaded in that sorted order, so first and count address the buffer directly.
std::vector<WorldRenderer::Batch> WorldRenderer::batchesFor(
    const std::vector<const DrawItem*>& items, bool byLook) {
    std::vector<const DrawItem*> sorted = items;
    if (byLook) {
        // Stable, so items that come in near to far stay so within a look, and a batch's first
        // item is its nearest.
        std::stable_sort(sorted.begin(), sorted.end(), [](const DrawItem* a, const DrawItem* b) {
            return lookKey(a->drawn, *a->material, *a->texture, a->receiveShadows) <
                   lookKey(b->drawn, *b->material, *b->texture, b->receiveShadows);
        });
    } else {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const DrawItem* a, const DrawItem* b) { return a->drawn < b->drawn; });
    }
    std::vector<Batch> batches;
    instanceScratch_.clear();
    for (const DrawItem* item : sorted) {
        const bool joins =
            !batches.empty() &&
            (byLook
                 ? lookKey(item->drawn, *item->material, *item->texture, item->receiveShadows) ==
                       lookKey(batches.back().look->drawn, *batches.back().look->material,
                               *batches.back().look->texture, batches.back().look->receiveShadows)
                 : item->drawn == batches.back().look->drawn);
        if (joins)
            ++batches.back().count;
        else
            batches.push_back({instanceScratch_.size(), 1, item});
        instanceScratch_.push_back(item->instance);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instanceScratch_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        // At least doubles: a capacity of 1000 bytes that must hold 1200 becomes 2000.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old contents so a draw still reading them never stalls this upload.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceScratch_.data());
    // An object drawn in the shadow pass and by two cameras counts three times.
    counts_.instances += int(instanceScratch_.size());
    return batches;
}

void WorldRenderer::setLightUniforms(const RenderScene& scene, const Camera& camera,
                                     const Mat4& viewProjection) {
    const Environment& environment = scene.environment();
    const DirectionalLight* light = scene.light();
    // Kept above zero for the division below: fog from 20 to 120 gives a factor of 0.01, and equal
    // ends give 100.
    const float fogSpan = std::max(environment.fogEnd - environment.fogStart, 0.01f);
    // Without shadows this frame the shadowed variants are neither drawn nor built.
    for (int variant = 0; variant < int(lit_.size()); ++variant) {
        const bool takesShadows = variant & 1;
        if (takesShadows && shadowStrength_ <= 0) continue;
        // Uniforms belong to one program, so each variant in play gets the whole set, and drawLit
        // can switch between them without setting these again.
        ShaderProgram* lit = &litProgram(takesShadows, variant & 2);
        lit->use();
        setMat4(*lit, "uViewProjection", viewProjection);
        setVec3(*lit, "uEye", camera.eyePosition());
        // Without a light the direction is still a valid unit vector, straight up, and the colour
        // is black.
        setVec3(*lit, "uTowardsLight", light ? -light->direction() : Vec3(0, 1, 0));
        setVec3(*lit, "uLightColor", light ? rgb(light->color) * light->intensity : Vec3(0));
        setVec3(*lit, "uAmbientSky", rgb(environment.ambientSky));
        setVec3(*lit, "uAmbientGround", rgb(environment.ambientGround));
        setVec3(*lit, "uFogColor", rgb(environment.skyHorizon));
        glUniform3f(lit->uniform("uFog"), environment.fogStart, 1.0f / fogSpan,
                    environment.fog ? 1.0f : 0.0f);
        setMat4(*lit, "uShadowLookup", shadowMap_ ? shadowMap_->lookupMatrix() : Mat4(1));
        glUniform1f(lit->uniform("uShadowNormalOffset"),
                    shadowMap_ ? shadowMap_->texelSize() * 1.5f : 0.0f);
        glUniform1f(lit->uniform("uShadowStrength"), shadowStrength_);
        glUniform1i(lit->uniform("uTexture"), 0);
        glUniform1i(lit->uniform("uShadowMap"), 1);
    }
    // Unit 1 keeps the shadow map for the whole pass. Unit 0 is made active again because drawLit
    // binds its textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
}

void WorldRenderer::drawLit(const std::vector<Batch>& batches) {
    ShaderProgram* current = nullptr;
    for (const Batch& b : batches) {
        const DrawItem& look = *b.look;
        // The same test on the strength as in setLightUniforms, so a variant picked here has had
        // its uniforms set.
        const bool takesShadows = look.receiveShadows && shadowStrength_ > 0;
        ShaderProgram* lit = &litProgram(takesShadows, look.material->specular > 0);
        if (lit != current) lit->use();
        current = lit;
        glBindTexture(GL_TEXTURE_2D, look.texture->id);
        glUniform1f(lit->uniform("uSpecular"), look.material->specular);
        // Raised to at least 1, then quartered: 40 becomes 10, and 0 becomes 0.25.
        glUniform1f(lit->uniform("uShininess"), std::max(look.material->shininess, 1.0f) * 0.25f);
        glUniform2f(lit->uniform("uTiling"), look.material->tiling.x, look.material->tiling.y);
        look.drawn->drawInstances(instanceBuffer_, b.first, b.count);
        ++counts_.drawCalls;
    }
}

void WorldRenderer::drawCamera(const RenderScene& scene, const Camera& camera, Resolution target) {
    const float aspect = float(target.width) / float(std::max(target.height, 1));
    const Environment& environment = scene.environment();
    clearFor(camera, environment);
    const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    VisibleItems visible = visibleItems(Frustum(viewProjection), camera.eyePosition());

    const DirectionalLight* light = scene.light();
    // The sky goes first, with no depth test, and the world over it: on a software
    // rasteriser testing the sky's pixels against the world's depth costs more than
    // the world drawing over the sky (measured: about a tenth of a frame on two cores).
    if (camera.clear == CameraClear::sky)
        drawSky(camera, aspect, environment, light ? -light->direction() : Vec3(0, 1, 0),
                light ? light->color : Color{0, 0, 0, 1});
    // Must come before the lit passes, which read it both to choose programs and to set uniforms.
    shadowStrength_ = light && shadowsDrawn_ ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f;
    // Called even with nothing opaque in view, since drawTransparent relies on the depth test and
    // culling set there.
    drawOpaque(scene, camera, viewProjection, visible.opaque);
    if (!visible.transparent.empty())
        drawTransparent(scene, camera, viewProjection, std::move(visible.transparent));

    particles_.draw(scene, camera, viewProjection, quality_.particleStride);
    counts_.drawCalls += particles_.drawCalls();
}

// Clearing obeys the depth mask, so a pass that turns depth writes off, as drawSky and
// drawTransparent do, must turn them on again before the next camera clears.
void WorldRenderer::clearFor(const Camera& camera, const Environment& environment) {
    switch (camera.clear) {
        case CameraClear::sky:
            glClearColor(environment.skyHorizon.r, environment.skyHorizon.g,
                         environment.skyHorizon.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::color:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                         camera.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already there, so this camera's world goes over an earlier picture
        // without being hidden by its depth.
        case CameraClear::depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::nothing:
            break;
    }
}

WorldRenderer::VisibleItems WorldRenderer::visibleItems(const Frustum& frustum, const Vec3& eye) {
    VisibleItems visible;
    for (DrawItem& item : items_) {
        if (!frustum.intersects(item.bounds)) continue;
        // Distance from the eye to the nearest point of the box, 0 inside it: along one axis, with
        // the eye at 0 and a box from 3 to 5, max(3, -5, 0) is 3. A large object therefore stays
        // until its whole box is beyond the draw distance. Each camera overwrites the value.
        item.viewDistance =
            glm::length(glm::max(glm::max(item.bounds.min - eye, eye - item.bounds.max), Vec3(0)));
        if (item.viewDistance > quality_.drawDistance) continue;
        // The full mesh on screen (coarse ones for small objects measured no faster).
        item.drawn = item.mesh;
        (item.transparent ? visible.transparent : visible.opaque).push_back(&item);
    }
    // The transparent list is left unsorted, as drawTransparent needs it far to near.
    std::sort(visible.opaque.begin(), visible.opaque.end(), nearer);
    return visible;
}

void WorldRenderer::drawOpaque(const RenderScene& scene, const Camera& camera,
                               const Mat4& viewProjection,
                               const std::vector<const DrawItem*>& opaque) {
    // The shadow pass may leave culling on or off, so the state is set in full here.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    std::vector<Batch> batches = batchesFor(opaque, true);
    // Batches can be reordered after the upload because each finds its instances by its own first
    // index. A batch is placed by its nearest item, so its farther instances may be drawn before
    // nearer ones of another batch.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return nearer(a.look, b.look); });
    setLightUniforms(scene, camera, viewProjection);
    drawLit(batches);
}

void WorldRenderer::drawTransparent(const RenderScene& scene, const Camera& camera,
                                    const Mat4& viewProjection,
                                    std::vector<const DrawItem*> transparent) {
    const Vec3 eye = camera.eyePosition();
    // Ordered by box centres, not by viewDistance: that is 0 for every box the eye is inside,
    // which would leave those in no order.
    std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
        return glm::distance(a->bounds.centre(), eye) > glm::distance(b->bounds.centre(), eye);
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid things in front hide glass, but not written, so one pane
    // does not cut away another.
    glDepthMask(GL_FALSE);
    // One draw each, far to near, so overlapping glass blends in the right order.
    for (const DrawItem* item : transparent) {
        const std::vector<Batch> single = batchesFor({item}, true);
        setLightUniforms(scene, camera, viewProjection);
        drawLit(single);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void WorldRenderer::drawSky(const Camera& camera, float aspect, const Environment& environment,
                            const Vec3& towardsSun, const Color& sunColour) {
    const glm::mat3 rotation = glm::mat3_cast(camera.viewRotation());
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // Takes a screen corner (x, y, 1) to a world direction by scaling the camera's right and up
    // axes and looking along its minus z. With a field of view of 90 degrees and a 16:9 target,
    // tanY is 1 and the top right corner is (1.78, 1, -1) before the rotation. The field of view
    // is thus the vertical one, and the width follows from the aspect.
    const glm::mat3 rays(rotation[0] * (tanY * aspect), rotation[1] * tanY, -rotation[2]);
    sky_.use();
    glUniformMatrix3fv(sky_.uniform("uRays"), 1, GL_FALSE, glm::value_ptr(rays));
    setVec3(sky_, "uTop", rgb(environment.skyTop));
    setVec3(sky_, "uHorizon", rgb(environment.skyHorizon));
    setVec3(sky_, "uBottom", rgb(environment.skyBottom));
    setVec3(sky_, "uTowardsSun", towardsSun);
    setVec3(sky_, "uSunColor", rgb(sunColour));
    // Further below the horizon the sky is the bottom colour the camera cleared to,
    // so only rows reaching above that are drawn (rows run bottom to top).
    int firstRow = skyRows;
    // Scans from the top down, so firstRow ends as the lowest row with a corner above the limit;
    // it and the rows over it are drawn in one call.
    for (int r = skyRows - 1; r >= 0; --r) {
        bool reachesUp = false;
        for (int edge : {r, r + 1})
            for (int c = 0; c <= skyColumns; ++c) {
                const Vec2 corner(-1.0f + 2.0f * float(c) / skyColumns,
                                  -1.0f + 2.0f * float(edge) / skyRows);
                // The limit applies to a unit direction: (0, -1, -3) has a y of -0.316 once
                // normalised.
                const Vec3 d = glm::normalize(rays * Vec3(corner, 1));
                reachesUp = reachesUp || d.y > -skyBottomReach;
            }
        if (reachesUp) firstRow = r;
    }
    if (firstRow == skyRows) return;
    // The sky leaves the cleared depth untouched, so the world drawn next covers it at any
    // distance.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    const size_t indicesPerRow = size_t(skyColumns) * 6;
    // A row holds 32 x 6 = 192 indices: starting at row 8, the 10 rows left make 1920 indices from
    // byte 8 x 192 x 2 = 3072.
    glDrawElements(GL_TRIANGLES, GLsizei((skyRows - firstRow) * indicesPerRow), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(size_t(firstRow) * indicesPerRow * sizeof(uint16_t)));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    ++counts_.drawCalls;
}

}  // namespace kv::gl
