// Where the real menu scene puts things on a 1280 x 720 window: every card and button of
// each screen clear of the small banner the adverts put at the bottom, and the shops'
// turning display models clear of the shop's heading through a whole turn.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

#include "menu/controls_panel.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/sim/advert_overlay.h"
#include "platform/ui/layout.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

using kv::ui::ScreenRect;

// Compares rectangles in window pixels, with y growing downwards, instead of looking at drawn
// images. The UI's rectangles come from the layout code, and those of the turning models from
// projecting the boxes around their meshes through the menu camera. Both kinds meet in overlap, so
// all of them have to be worked out for this one window size.
constexpr kv::Vec2 window{1280, 720};

// The comparisons are strict, so rectangles that only share an edge do not overlap: a card ending
// at y 600 is clear of a banner starting at y 600.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Builds the path from the root down, such as "Canvas/Hero Selection Panel/Heading". The banner
// test uses its first part to tell the menu's elements from the adverts', and the failure messages
// print it.
std::string pathOf(const kv::GameObject& object) {
    return object.parent() ? pathOf(*object.parent()) + "/" + object.name() : object.name();
}

// The menu with the desktop's advert overlay drawing the banners where the network puts them.
class LayoutRun : public MenuRun {
  public:
    LayoutRun() { game->engine().addSystem(&overlay); }
    // The overlay is a member here and is destroyed before the base class with its engine, so it
    // has to be taken out of the engine first.
    ~LayoutRun() { game->engine().removeSystem(&overlay); }

    // Waits until the network reports the banner, then runs a frame so that the overlay can draw
    // it. On failure it returns an empty rectangle, which the caller's check for a width above 0
    // turns into the end of the test.
    ScreenRect smallBanner() {
        EXPECT_TRUE(eventually([this] { return smallBannerOnScreen(); }));
        game->frames(1);
        const kv::GameObject* banners = game->world().findByPath("Adverts (simulated)/Banners");
        // Exactly one banner is required, because the first child is then sure to be the small
        // one.
        if (!banners || banners->children().size() != 1) {
            ADD_FAILURE() << "the small banner is not drawn";
            return {};
        }
        return *kv::ui::screenRectOf(*banners->children().front(), window);
    }

    // Holds on to the base class's network and videos, which are built before it and outlive it.
    kv::AdvertOverlay overlay{network, videos};
};

// Each screen of the menu, reached from its start as the player reaches it.
struct Screen {
    std::string name;
    std::vector<std::string> presses;  // MainMenu.OnButtonPress ids
    // For states that button ids alone do not reach; by default it does nothing.
    std::function<void(MenuRun&)> then = [](MenuRun&) {};
};
// GoogleTest finds this by its name and prints the screen's name in place of the raw bytes of the
// struct.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class BannerClearTest : public ::testing::TestWithParam<Screen> {};

TEST_P(BannerClearTest, NoCardOrButtonIsUnderTheSmallBanner) {
    LayoutRun run;
    run.startMenu();
    for (const std::string& id : GetParam().presses) run.press(id);
    GetParam().then(run);
    // Lets the last press or the extra step take effect before anything is measured.
    run.game->frames(1);
    const ScreenRect banner = run.smallBanner();
    ASSERT_GT(banner.width, 0);
    for (const kv::ui::UiElement& element : kv::ui::layoutUi(run.game->world(), window)) {
        if (pathOf(*element.object).rfind("Canvas/", 0) != 0) continue;  // the adverts' own
        if (!element.image && !element.button) continue;
        // Both sides have to fill the window; a full-width bar of less height is still checked.
        const bool wholeScreen = element.rect.width >= window.x && element.rect.height >= window.y;
        if (wholeScreen) continue;  // a cover behind a panel
        EXPECT_FALSE(overlap(element.rect, banner))
            << pathOf(*element.object) << " at y " << element.rect.y << " to "
            << element.rect.y + element.rect.height << ", the banner from y " << banner.y;
    }
}

// The names become parts of the test names, so they have to be unique and made of letters, digits
// or underscores.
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
                   // Shown directly, so that its place can be checked without making a save fail.
                   run.riders().NotSavedNotice->setActive(true);
               }},
        Screen{"RiderCoinsShort",
               {"MainPlay"},
               [](MenuRun& run) {
                   run.riders().OnBusSelect("Next");
                   // A new store holds no coins, so buying the second rider brings up the state
                   // for too few.
                   run.riders().OnBusSelect("Buy");
               }},
        Screen{"BikeShop", {"MainPlay", "HeroPlay"}},
        Screen{"Levels", {"MainPlay", "HeroPlay", "BikePlay"}},
        Screen{"LevelLocked",
               {"MainPlay", "HeroPlay", "BikePlay"},
               [](MenuRun& run) { run.levels().OnLockedLevel(5); }},
        Screen{"Rate", {"RateUs"}}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

// The window rectangle that holds every corner of the part's mesh as the camera sees it
// (a mesh fits in a box of its scale, two high for cylinders and capsules).
ScreenRect onScreen(const kv::MeshRenderer& part, const kv::Camera& camera) {
    const kv::GameObject& object = part.gameObject();
    const bool tall = part.mesh == kv::MeshShape::cylinder || part.mesh == kv::MeshShape::capsule;
    const kv::Vec3 half = object.scale() * kv::Vec3(0.5f, tall ? 1.0f : 0.5f, 0.5f);
    const kv::Mat4 toClip = camera.projectionMatrix(window.x / window.y) * camera.viewMatrix();
    // The two start at opposite corners of the window, so the first projected corner inside it
    // replaces both and the later ones only widen the rectangle.
    kv::Vec2 low{window}, high{0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose the sides: 5 is binary 101, giving +x, -y and +z, and 0
        // to 7 give all eight corners.
        const kv::Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                             corner & 4 ? half.z : -half.z};
        const glm::vec4 clip =
            toClip * glm::vec4(object.position() + object.rotation() * local, 1.0f);
        // Dividing by w gives -1 to 1 across the view, which is scaled to pixels: x 0 becomes 640.
        // y is turned over because it points up in clip space, so 1 becomes 0, the top edge. This
        // holds only for corners in front of the camera.
        const kv::Vec2 screen{(clip.x / clip.w + 1) / 2 * window.x,
                              (1 - clip.y / clip.w) / 2 * window.y};
        low = glm::min(low, screen);
        high = glm::max(high, screen);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Walks the whole tree and adds to found without clearing it, so the caller passes an empty list
// for each model.
void meshesUnder(const kv::GameObject& object, std::vector<const kv::MeshRenderer*>& found) {
    if (const auto* mesh = object.getComponent<kv::MeshRenderer>()) found.push_back(mesh);
    for (const kv::GameObject* child : object.children()) meshesUnder(*child, found);
}

struct Shelf {
    std::string name;
    bool bikeShop;
};
void PrintTo(const Shelf& shelf, std::ostream* out) {
    *out << shelf.name;
}

class TurntableClearTest : public ::testing::TestWithParam<Shelf> {};

TEST_P(TurntableClearTest, EveryModelStaysUnderTheHeadingThroughAWholeTurn) {
    MenuRun run;
    run.startMenu();
    run.press("MainPlay");
    if (GetParam().bikeShop) run.press("HeroPlay");
    // The two shops are of different types, so one branch is cast to their common base to give the
    // expression a single type.
    korvane::Shop& shop =
        GetParam().bikeShop ? static_cast<korvane::Shop&>(run.bikes()) : run.riders();
    const std::string panel = GetParam().bikeShop ? "Bike Selection Panel" : "Hero Selection Panel";
    const ScreenRect heading =
        *kv::ui::screenRectOf(run.game->object("Canvas/" + panel + "/Heading"), window);
    const auto* camera = run.game->object("Menu Camera").getComponent<kv::Camera>();
    const auto& models = GetParam().bikeShop ? run.bikes().Bike : run.riders().Hero;
    for (size_t item = 0; item < models.size(); ++item) {
        std::vector<const kv::MeshRenderer*> parts;
        meshesUnder(*models[item], parts);
        ASSERT_FALSE(parts.empty());
        // 48 steps of half a second are 24 seconds, and 24 x 15 is 360 degrees, measured every 7.5
        // degrees.
        for (int step = 0; step < 48; ++step) {  // a whole turn at 15 degrees a second
            run.game->frames(1, 0.5f);
            for (const kv::MeshRenderer* part : parts) {
                const ScreenRect seen = onScreen(*part, *camera);
                // Stops at the first overlap; otherwise one model that is too tall would report a
                // failure for many of its 48 steps.
                ASSERT_FALSE(overlap(seen, heading))
                    << pathOf(part->gameObject()) << " reaches y " << seen.y
                    << ", the heading ends at y " << heading.y + heading.height;
            }
        }
        // Keeps the shop in step with item, so that the model measured next is the one on show.
        shop.OnBusSelect("Next");
    }
}

INSTANTIATE_TEST_SUITE_P(Shops, TurntableClearTest,
                         ::testing::Values(Shelf{"Riders", false}, Shelf{"Bikes", true}),
                         [](const ::testing::TestParamInfo<Shelf>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace menu_test
