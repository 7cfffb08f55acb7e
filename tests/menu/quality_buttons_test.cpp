// The render quality buttons of the menu's settings on the real menu scene: each one's own
// binding chooses its level, saves it and shows it as the selected one.
#include <gtest/gtest.h>

#include <utility>

#include "platform/render/render_scene.h"
#include "platform/ui/binding_call.h"
#include "platform/ui/button.h"
#include "state/saved_keys.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

using kv::RenderQuality;

class QualityButtonsRun : public MenuRun {
  public:
    ~QualityButtonsRun() { kv::RenderScene::current().setQuality(RenderQuality::high); }

    kv::GameObject& button(RenderQuality quality) {
        switch (quality) {
            case RenderQuality::low:
                return *menu().LowQuality;
            case RenderQuality::medium:
                return *menu().MediumQuality;
            case RenderQuality::high:
                break;
        }
        return *menu().HighQuality;
    }
    // What the player's click on the button runs.
    void click(RenderQuality quality) {
        kv::ui::callBinding(button(quality).getComponent<kv::ui::Button>()->onClick, "test");
        game->frames(1);
    }
    // The qualities whose button shows the selected mark.
    std::vector<RenderQuality> marked() {
        std::vector<RenderQuality> found;
        for (RenderQuality q : all)
            if (button(q).findChild("Selected")->activeInHierarchy()) found.push_back(q);
        return found;
    }
    static constexpr RenderQuality all[] = {RenderQuality::low, RenderQuality::medium,
                                            RenderQuality::high};
};

TEST(QualityButtonsTest, TheSettingsShowTheThreeButtonsWithTheLevelDrawnNowSelected) {
    QualityButtonsRun run;
    kv::RenderScene::current().setQuality(RenderQuality::medium);  // as a saved choice starts it
    run.startMenu();
    run.press("Settings");
    for (RenderQuality q : QualityButtonsRun::all) EXPECT_TRUE(run.button(q).activeInHierarchy());
    EXPECT_EQ(run.marked(), std::vector{RenderQuality::medium});
    EXPECT_EQ(run.game->store().getText(korvane::keys::renderQuality), "");  // nothing chosen yet
}

TEST(QualityButtonsTest, EachButtonChoosesItsLevelSavesItAndShowsIt) {
    QualityButtonsRun run;
    run.startMenu();
    run.press("Settings");
    const struct {
        RenderQuality quality;
        const char* saved;
    } cases[] = {{RenderQuality::low, "Low"},
                 {RenderQuality::high, "High"},
                 {RenderQuality::medium, "Medium"}};
    for (const auto& c : cases) {
        run.click(c.quality);
        EXPECT_EQ(kv::RenderScene::current().quality(), c.quality) << c.saved;
        EXPECT_EQ(run.game->store().getText(korvane::keys::renderQuality), c.saved);
        EXPECT_EQ(run.marked(), std::vector{c.quality}) << c.saved;
    }
}

TEST(QualityButtonsTest, TheMenuOpenedAgainShowsTheChoice) {
    QualityButtonsRun run;
    run.startMenu();
    run.press("Settings");
    run.click(RenderQuality::low);
    run.startMenu();
    run.press("Settings");
    EXPECT_EQ(run.marked(), std::vector{RenderQuality::low});
}

}  // namespace
}  // namespace menu_test
