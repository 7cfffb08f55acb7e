// Where the real menu scene puts things on a 1280 x 720 window: every card and button of
// each screen clear of the small banner the adverts put at the bottom.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/controls_panel.h"
#include "menu/menu_run.h"
#include "platform/services/sim/advert_overlay.h"
#include "platform/ui/layout.h"

namespace menu_test {
namespace {

using kv::ui::ScreenRect;

constexpr kv::Vec2 kWindow{1280, 720};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string pathOf(const kv::GameObject& object) {
    return object.parent() ? pathOf(*object.parent()) + "/" + object.name() : object.name();
}

// The menu with the desktop's advert overlay drawing the banners where the network puts them.
class LayoutRun : public MenuRun {
  public:
    LayoutRun() { game->engine().addSystem(&overlay); }
    ~LayoutRun() { game->engine().removeSystem(&overlay); }

    ScreenRect smallBanner() {
        EXPECT_TRUE(eventually([this] { return smallBannerOnScreen(); }));
        game->frames(1);
        const kv::GameObject* banners = game->world().findByPath("Adverts (simulated)/Banners");
        if (!banners || banners->children().size() != 1) {
            ADD_FAILURE() << "the small banner is not drawn";
            return {};
        }
        return *kv::ui::screenRectOf(*banners->children().front(), kWindow);
    }

    kv::AdvertOverlay overlay{network, videos};
};

// Each screen of the menu, reached from its start as the player reaches it.
struct Screen {
    std::string name;
    std::vector<std::string> presses;  // MainMenu.OnButtonPress ids
    std::function<void(MenuRun&)> then = [](MenuRun&) {};
};
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class BannerClearTest : public ::testing::TestWithParam<Screen> {};

TEST_P(BannerClearTest, NoCardOrButtonIsUnderTheSmallBanner) {
    LayoutRun run;
    run.startMenu();
    for (const std::string& id : GetParam().presses) run.press(id);
    GetParam().then(run);
    run.game->frames(1);
    const ScreenRect banner = run.smallBanner();
    ASSERT_GT(banner.width, 0);
    for (const kv::ui::UiElement& element : kv::ui::layoutUi(run.game->world(), kWindow)) {
        if (pathOf(*element.object).rfind("Canvas/", 0) != 0) continue;  // the adverts' own
        if (!element.image && !element.button) continue;
        const bool wholeScreen =
            element.rect.width >= kWindow.x && element.rect.height >= kWindow.y;
        if (wholeScreen) continue;  // a cover behind a panel
        EXPECT_FALSE(overlap(element.rect, banner))
            << pathOf(*element.object) << " at y " << element.rect.y << " to "
            << element.rect.y + element.rect.height << ", the banner from y " << banner.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, BannerClearTest,
    ::testing::Values(
        Screen{"Main", {}}, Screen{"Settings", {"Settings"}},
        Screen{"Controls",
               {"Settings"},
               [](MenuRun& run) { run.game->world().findFirst<ControlsPanel>()->Open(); }},
        Screen{"RiderShop", {"MainPlay"}},
        Screen{
            "RiderForSale", {"MainPlay"}, [](MenuRun& run) { run.riders().OnBusSelect("Next"); }},
        Screen{"RiderNotSaved",
               {"MainPlay"},
               [](MenuRun& run) {
                   run.riders().OnBusSelect("Next");
                   run.riders().NotSavedNotice->setActive(true);
               }},
        Screen{"BikeShop", {"MainPlay", "HeroPlay"}},
        Screen{"Levels", {"MainPlay", "HeroPlay", "BikePlay"}}, Screen{"Rate", {"RateUs"}}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

}  // namespace
}  // namespace menu_test
