// Canvases of a higher sort order cover the others: drawn later, pressed first,
// and alone in taking keys while an overlay holds the game.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace kv::test {
namespace {

using Calls = std::vector<std::string>;

const Vec2 centre{640, 360};  // inside both Overlay/Close and Game/Pause

// Holds the game while `holding` is set, as a full-screen advert does.
struct Holder : EngineSystem {
    bool holding = false;
    bool holdsGame() const override { return holding; }
};

std::vector<std::string> drawingOrder(const World& world) {
    std::vector<std::string> paths;
    for (const auto& element : ui::layoutUi(world, {1280, 720}))
        paths.push_back(element.object->path());
    return paths;
}

TEST(UiCanvasOrder, AHigherSortOrderIsDrawnLaterAndPressedFirstWhateverTheCreationOrder) {
    UiFixture f("overlay.json");
    EXPECT_EQ(drawingOrder(f.engine.world()),
              (Calls{"Game", "Game/Pause", "Overlay", "Overlay/Close"}))
        << "Overlay was created first but sorts above";
    f.tap(0, centre);
    EXPECT_EQ(f.calls(), (Calls{"click Close"}));

    f.object("Overlay").getComponent<ui::Canvas>()->sortOrder = -1;
    EXPECT_EQ(drawingOrder(f.engine.world()),
              (Calls{"Overlay", "Overlay/Close", "Game", "Game/Pause"}));
    f.tap(0, centre);
    EXPECT_EQ(f.calls(), (Calls{"click Close", "click Pause"}));
}

TEST(UiCanvasOrder, WhileTheGameIsHeldKeysReachOnlyTheTopmostCanvas) {
    UiFixture f("overlay.json");
    Holder holder;
    f.engine.addSystem(&holder);
    holder.holding = true;
    for (const char* key : {"Escape", "Space"}) {
        f.input.pressKey(key);
        f.frame();
        f.input.releaseKey(key);
        f.frame();
    }
    EXPECT_EQ(f.calls(), (Calls{"click Close"})) << "Escape must not pause the game behind";

    holder.holding = false;
    f.input.pressKey("Escape");
    f.frame();
    f.input.releaseKey("Escape");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"click Close", "click Pause"}));
    f.engine.removeSystem(&holder);
}

}  // namespace
}  // namespace kv::test
