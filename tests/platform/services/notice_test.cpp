// The one-line notice: one posted from any thread shows at the next frame, and the strip
// sits above the small banner's place at the bottom edge, so a banner never covers it.
#include "platform/services/sim/notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/services/ad_network.h"
#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"

namespace kv {
namespace {

class NoticeTest : public ::testing::Test {
  protected:
    NoticeTest() {
        engine.addSystem(&notice);
        engine.world().loadSceneNow("Plain");
    }
    std::string label() {
        GameObject* text = engine.world().find("ShareNotice/Strip/Text");
        return text ? text->getComponent<ui::TextLabel>()->text : "";
    }
    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/core/assets"};
    Notice notice{"ShareNotice"};
};

TEST_F(NoticeTest, APostedNoticeShowsAtTheNextFrame) {
    std::thread([this] { notice.post("Opened in your browser"); }).join();
    EXPECT_FALSE(notice.showing()) << "not before the frame";
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(notice.showing());
    EXPECT_EQ(label(), "Opened in your browser");
}

TEST_F(NoticeTest, TheStripClearsTheSmallBanner) {
    notice.show("Screenshot saved: /home/player/.local/share/korvane/screenshots/a.png");
    engine.runFrame(1.0f / 60);
    for (const Vec2 window : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}}) {
        GameObject* strip = engine.world().find("ShareNotice/Strip");
        ASSERT_NE(strip, nullptr);
        const auto rect = ui::screenRectOf(*strip, window);
        ASSERT_TRUE(rect);
        const float scale = std::min(window.x / 1280, window.y / 720);  // the reference canvas
        const float bannerTop = window.y - float(AdSize::standardBanner().height) * scale;
        EXPECT_LE(rect->y + rect->height, bannerTop) << window.x << " x " << window.y;
        EXPECT_GE(rect->y, 0);
    }
}

}  // namespace
}  // namespace kv
