/*
 * Builds a scene a test can draw, then hands back its pixels and measures them. Construction joins
 * engine, window platform and UI and loads one fixture scene; each captured frame first advances
 * the engine by a sixtieth of a second. Missing objects and failed captures throw, so a test stops
 * at the cause.
 */
#include "support/render_fixture.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/render/material.h"

namespace kv::test {

// Returns a value so that a member initialiser can call it: a fixture declares that member ahead
// of its platform, which sets the variable before the platform is constructed.
bool useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}

std::string renderFixture(const std::string& file) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/render/" + file;
}

RenderFixture::RenderFixture(const std::string& scene, WindowSettings settings)
    : engine(std::string(KORVANE_SOURCE_DIR) + "/assets"), platform([&] {
          settings.capFrameRate = false;
          return settings;
      }()) {
    engine.addSystem(&platform);
    engine.addSystem(&ui);
    platform.setUiSystem(&ui);
    clearMaterialLibrary();
    engine.world().loadSceneFile(renderFixture(scene));
}

RenderFixture::~RenderFixture() {
    clearMaterialLibrary();
}

Image frame_or_throw(const std::optional<Image>& image) {
    if (!image) throw std::runtime_error("the frame could not be captured");
    return *image;
}

Image RenderFixture::frame() {
    engine.runFrame(1.0f / 60);
    return frame_or_throw(platform.captureAll());
}

GameObject& RenderFixture::object(const std::string& path) {
    GameObject* found = engine.world().findByPath(path);
    if (!found) throw std::runtime_error("no object " + path + " in the fixture");
    return *found;
}

// The rectangle must lie inside the image and cover at least one pixel, since the sum is divided
// by its area.
Vec3 averageColour(const Image& image, int x, int y, int width, int height) {
    Vec3 sum(0);
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) {
            const uint8_t* p = image.pixel(i, j);
            sum += Vec3(p[0], p[1], p[2]);
        }
    return sum / float(width * height);
}

void keepRender(const Image& image, const std::string& name) {
    if (std::getenv("KORVANE_KEEP_RENDERS"))
        writePng(image, std::string(std::getenv("KORVANE_KEEP_RENDERS")) + "/" + name + ".png");
}

}  // namespace kv::test
