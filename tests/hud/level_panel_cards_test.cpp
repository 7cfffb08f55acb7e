// The cards of the level scene's panels (pause, settings, complete, fail, more games, the
// continue offer, the congratulations after the last level) as the real scene lays them out
// on the screens a player may have: no picture or button on a card lies partly over another,
// so no coin sits on a button's rim. A backing that holds a picture whole (the coin and the
// winnings on their strip, the timer bar in its track) is one part.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "support/game_harness.h"

namespace {

using kv::ui::ScreenRect;

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool holds(const ScreenRect& outer, const ScreenRect& inner) {
    return outer.x <= inner.x && inner.x + inner.width <= outer.x + outer.width &&
           outer.y <= inner.y && inner.y + inner.height <= outer.y + outer.height;
}

struct Part {
    const kv::GameObject* object;
    ScreenRect rect;
};

// The parts of a card that draw a picture or take a press.
std::vector<Part> partsOf(const kv::GameObject& card, kv::Vec2 window) {
    std::vector<Part> parts;
    for (const kv::GameObject* child : card.children()) {
        if (!child->getComponent<kv::ui::Image>() && !child->getComponent<kv::ui::Button>())
            continue;
        if (const auto rect = kv::ui::screenRectOf(*child, window)) parts.push_back({child, *rect});
    }
    return parts;
}

struct Screen {
    float width, height;
};
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height;
}

class LevelPanelCards : public ::testing::TestWithParam<Screen> {};

TEST_P(LevelPanelCards, NoPictureOrButtonOfACardLiesPartlyOverAnother) {
    gameplay::Game game;
    game.store().setInt("LevelNumber", 1);
    game.loadScene("Main");
    game.frames(2);
    int cards = 0;
    for (const kv::GameObject* panel : game.object("Canvas").children()) {
        const kv::GameObject* card = panel->findChild("Card");
        if (!card) continue;
        ++cards;
        const std::vector<Part> parts = partsOf(*card, {GetParam().width, GetParam().height});
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const ScreenRect &a = parts[i].rect, &b = parts[j].rect;
                EXPECT_TRUE(!overlap(a, b) || holds(a, b) || holds(b, a))
                    << parts[i].object->path() << " and " << parts[j].object->path() << " overlap";
            }
    }
    EXPECT_GE(cards, 7);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPanelCards,
                         ::testing::Values(Screen{1280, 720}, Screen{1024, 768},
                                           Screen{1920, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
