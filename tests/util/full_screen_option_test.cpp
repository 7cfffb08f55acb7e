// F5 switches between full screen and a 1280 x 720 window.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/window/headless/headless_platform.h"
#include "util/full_screen_option.h"

namespace kv::test {
namespace {

// Runs the option on a headless 2560 x 1440 display, with key presses going through the input
// system as frames pass. Input is made global before the first frame and cleared before the
// members are destroyed.
struct ScreenFixture {
    ScreenFixture() {
        setInput(&input);
        engine.addSystem(&inputFrames);
        engine.world().createObject("Options")->addComponent<FullScreenOption>();
    }
    ~ScreenFixture() { setInput(nullptr); }
    void frame() { engine.runFrame(1.0f / 60); }
    // Press and release each get a frame of their own, so the option sees the key go down and then
    // up.
    void tapF5() {
        input.pressKey("F5");
        frame();
        input.releaseKey("F5");
        frame();
    }
    Resolution size() const { return screen.size(); }

    HeadlessPlatform screen{{2560, 1440}};
    Input input;
    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    InputSystem inputFrames;
};

TEST(FullScreenOption, F5SwitchesToTheDisplayAndBack) {
    ScreenFixture f;
    f.frame();
    EXPECT_FALSE(f.screen.fullScreen());
    EXPECT_EQ(f.size(), (Resolution{1280, 720})) << "nothing happens without F5";

    f.tapF5();
    EXPECT_TRUE(f.screen.fullScreen());
    EXPECT_EQ(f.size(), (Resolution{2560, 1440})) << "the display's own resolution";

    f.tapF5();
    EXPECT_FALSE(f.screen.fullScreen()) << "twice returns to the starting mode";
    EXPECT_EQ(f.size(), (Resolution{1280, 720}));
}

TEST(FullScreenOption, HoldingF5SwitchesOnce) {
    ScreenFixture f;
    f.input.pressKey("F5");
    // The count is even on purpose of the check: a switch in each of the ten frames would end back
    // in the window and fail the expectation below.
    for (int i = 0; i < 10; ++i) {
        f.input.pressKey("F5");  // key repeats while held
        f.frame();
    }
    EXPECT_TRUE(f.screen.fullScreen());
    f.input.releaseKey("F5");
    f.frame();
    EXPECT_TRUE(f.screen.fullScreen()) << "letting go does not switch";
}

TEST(FullScreenOption, AWindowResizedByHandGoesFullScreenToo) {
    ScreenFixture f;
    // Starts from a windowed size that is neither the standard window nor the display, so the last
    // check can tell a remembered size from the fixed 1280 x 720.
    f.screen.setResolution(1000, 600, false);
    f.tapF5();
    EXPECT_TRUE(f.screen.fullScreen());
    EXPECT_EQ(f.size(), (Resolution{2560, 1440}));
    f.tapF5();
    EXPECT_EQ(f.size(), (Resolution{1280, 720})) << "back to the standard window, not the old size";
}

}  // namespace
}  // namespace kv::test
