// An engine with the windowed platform on SDL's off-screen driver (no display
// server needed) and the UI system, drawing scenes from tests/fixtures/render.
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "platform/window/screen.h"
#include "platform/window/sdl/sdl_platform.h"

namespace kv::test {

// Sets the off-screen video driver unless the environment chose one.
bool useOffscreenVideo();

struct RenderFixture {
    explicit RenderFixture(const std::string& scene, WindowSettings settings = {});
    ~RenderFixture();
    // Runs one frame and captures all of it.
    Image frame();
    GameObject& object(const std::string& path);
    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }

    bool offscreen = useOffscreenVideo();
    Engine engine;
    SdlPlatform platform;
    ui::UiSystem ui;
};

std::string renderFixture(const std::string& file);

// Average colour of a rectangle of an image (rows from the top), 0..255 per channel.
Vec3 averageColour(const Image& image, int x, int y, int width, int height);

// Writes a picture next to the test binary when KORVANE_KEEP_RENDERS is set, to look at by eye.
void keepRender(const Image& image, const std::string& name);

}  // namespace kv::test
