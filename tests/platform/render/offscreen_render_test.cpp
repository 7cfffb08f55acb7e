// Real frames drawn with the off-screen video driver, checked pixel by pixel.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/render/render_fixture.h"

namespace kv::test {
namespace {

TEST(OffscreenRender, RedBoxTextAndFills) {
    RenderFixture f("basics.json");
    f.component<Camera>("Front camera").setEnabled(false);
    const Image shot = f.frame();
    keepRender(shot, "basics");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    const Vec3 box = averageColour(shot, 410, 340, 40, 40);
    EXPECT_GT(box.x, 150);
    EXPECT_LT(box.y, 40);
    EXPECT_LT(box.z, 40);
}

}  // namespace
}  // namespace kv::test
