// Taps that cannot be done still answer: "Buy" without the coins shakes the buy button and
// says how many coins are missing, a locked level's tile shakes and names the level that
// opens it; both notices go after their time, and a shake puts its widget back where it was.
// The showcase of the main menu wears the rider and bike the next level starts with.
#include <gtest/gtest.h>

#include <string>

#include "menu/chosen_paint.h"
#include "menu/level_selection.h"
#include "menu/shop.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

// Checks the answers to taps that cannot be done by reading widget offsets and notice texts as
// game time moves on. The shake cases follow one order: read the offset at rest, tap, look 0.05 s
// later, then wait until the shake and the notice are over. One fixture opens the rider shop with
// too few coins, the other the level selection with some levels won; the text functions are also
// tested directly. The last case checks the main menu's showcase, reading the textures its
// renderers draw.
kv::Vec2 offsetOf(const kv::GameObject& widget) {
    return widget.getComponent<kv::ui::RectTransform>()->offset;
}

// Expects the notice to have a child named "Text" that carries the label.
std::string noticeText(const kv::GameObject& notice) {
    return notice.findChild("Text")->getComponent<kv::ui::TextLabel>()->text;
}

TEST(TapFeedbackText, SaysHowManyCoinsAreMissing) {
    // The two amounts cover both wordings: "coins" for 150 and "coin" for exactly 1.
    EXPECT_EQ(korvane::coinsMissingText(150), "150 more coins needed");
    EXPECT_EQ(korvane::coinsMissingText(1), "1 more coin needed");
}

TEST(TapFeedbackText, NamesTheLevelThatOpensALockedOne) {
    // The level to win is the number before the locked one, so 2 is the lowest number that has
    // such a level.
    EXPECT_EQ(korvane::lockedLevelText(2), "Win level 1 to open level 2");
    EXPECT_EQ(korvane::lockedLevelText(17), "Win level 16 to open level 17");
}

// Leaves the player with 450 coins in front of a rider that costs 600, so 150 are missing unless a
// case changes the balance.
class BuyWithoutCoinsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.game->store().setInt("TotalAmount", 450);
        run.startMenu();
        run.press("MainPlay");
        run.riders().OnBusSelect("Next");  // 600 coins
        run.game->frames(1);
    }
    MenuRun run;
};

TEST_F(BuyWithoutCoinsTest, ShakesTheButtonAndSaysHowManyCoinsAreMissing) {
    HeroSelection& shop = run.riders();
    // Read before the tap, because the shake moves this same offset.
    const kv::Vec2 rest = offsetOf(*shop.BuyButton);
    EXPECT_FALSE(run.shown(shop.CoinsNotice));
    shop.OnBusSelect("Buy");
    EXPECT_TRUE(run.shown(shop.CoinsNotice));
    EXPECT_EQ(noticeText(*shop.CoinsNotice), "150 more coins needed");
    EXPECT_EQ(run.game->store().getInt("TotalAmount"), 450) << "no sale";
    EXPECT_TRUE(run.shown(shop.BuyPanel)) << "the price and buy button stay";

    run.game->seconds(0.05f);
    EXPECT_NE(offsetOf(*shop.BuyButton).x, rest.x) << "mid-shake";
    EXPECT_EQ(offsetOf(*shop.BuyButton).y, rest.y) << "side to side only";
    // Counted from 0.05 s into the shake, so this wait runs past its end. The notice must still be
    // up then, as it outlasts the shake.
    run.game->seconds(korvane::WidgetShake::seconds);
    EXPECT_EQ(offsetOf(*shop.BuyButton), rest) << "back where the scene put it";
    EXPECT_TRUE(run.shown(shop.CoinsNotice));
    run.game->seconds(shop.noticeSeconds);
    EXPECT_FALSE(run.shown(shop.CoinsNotice));
}

TEST_F(BuyWithoutCoinsTest, ATapMidShakeStartsAgainFromTheButtonsPlace) {
    HeroSelection& shop = run.riders();
    const kv::Vec2 rest = offsetOf(*shop.BuyButton);
    shop.OnBusSelect("Buy");
    run.game->seconds(0.05f);
    // The button is off its place at this moment. If the new shake took the current offset as its
    // rest position, the button would end up shifted for good.
    shop.OnBusSelect("Buy");
    run.game->seconds(korvane::WidgetShake::seconds + 0.1f);
    EXPECT_EQ(offsetOf(*shop.BuyButton), rest);
}

TEST_F(BuyWithoutCoinsTest, LeavingTheShopMidShakePutsTheButtonBack) {
    HeroSelection& shop = run.riders();
    const kv::Vec2 rest = offsetOf(*shop.BuyButton);
    shop.OnBusSelect("Buy");
    run.game->seconds(0.05f);
    // Leaves before the shake has run out, so closing the shop itself has to restore the offset;
    // left to the timer, the button could stay displaced.
    run.press("BackFromHero");
    EXPECT_EQ(offsetOf(*shop.BuyButton), rest);
    run.press("MainPlay");
    EXPECT_FALSE(run.shown(shop.CoinsNotice)) << "no notice left up from the last visit";
}

TEST_F(BuyWithoutCoinsTest, EnoughCoinsShowNoNotice) {
    // The balance changes after the shop has opened, so the purchase must go by the stored coins
    // at the time of the tap. 600 is exactly the price, which is enough.
    run.game->store().setInt("TotalAmount", 600);
    run.riders().OnBusSelect("Buy");
    EXPECT_FALSE(run.shown(run.riders().CoinsNotice));
    EXPECT_EQ(run.game->store().getInt("1purchasedHero"), 1);
}

TEST(BikeShopCoinsTest, TheBikeShopSaysSoToo) {
    MenuRun run;
    run.game->store().setInt("TotalAmount", 1999);
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.bikes().OnBusSelect("Next");  // 2000 coins
    run.bikes().OnBusSelect("Buy");
    EXPECT_TRUE(run.shown(run.bikes().CoinsNotice));
    EXPECT_EQ(noticeText(*run.bikes().CoinsNotice), "1 more coin needed");
}

// With "PlayedLevel" at 3, levels 1 to 4 are open and level 5 is the first locked one. The presses
// then go through both shops to the level selection.
class LockedLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.game->store().setInt("PlayedLevel", 3);
        run.startMenu();
        run.press("MainPlay");
        run.press("HeroPlay");
        run.press("BikePlay");
    }
    MenuRun run;
};

TEST_F(LockedLevelTest, OnlyLockedTilesTakeTheTapThatAnswers) {
    LevelSelection& levels = run.levels();
    // Guards the indexing below: a shorter list ends the test here and is not read past its end.
    ASSERT_EQ(levels.lockedTaps.size(), 30u);
    // k counts from 0, so k = 4 is level 5, the first locked one, and k = 14 is level 15, the last
    // on page 1. Levels 16 to 30 are locked as well, but their page is not on show.
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(run.shown(levels.lockedTaps[size_t(k)]), k >= 4 && k < 15)
            << "level " << k + 1 << " (page 1 shown)";
}

TEST_F(LockedLevelTest, ATapShakesTheTileAndNamesTheLevelThatOpensIt) {
    LevelSelection& levels = run.levels();
    // Levels counts from 0 while OnLockedLevel takes the level's number, so index 6 is level 7.
    kv::GameObject& tile = *levels.Levels[6];
    const kv::Vec2 rest = offsetOf(tile);
    const int chosenBefore = run.game->store().getInt("LevelNumber");
    levels.OnLockedLevel(7);
    EXPECT_TRUE(run.shown(levels.lockedNotice));
    EXPECT_EQ(noticeText(*levels.lockedNotice), "Win level 6 to open level 7");
    run.game->seconds(0.05f);
    EXPECT_NE(offsetOf(tile).x, rest.x) << "mid-shake";
    run.game->seconds(korvane::WidgetShake::seconds);
    EXPECT_EQ(offsetOf(tile), rest);
    run.game->seconds(levels.noticeSeconds);
    EXPECT_FALSE(run.shown(levels.lockedNotice));
    EXPECT_EQ(run.game->store().getInt("LevelNumber"), chosenBefore) << "nothing is chosen";
    EXPECT_FALSE(run.shown(levels.dummyPanel)) << "nothing loads";
}

TEST_F(LockedLevelTest, LeavingThePanelTakesTheNoticeDown) {
    LevelSelection& levels = run.levels();
    const kv::Vec2 rest = offsetOf(*levels.Levels[8]);
    levels.OnLockedLevel(9);
    run.game->seconds(0.05f);
    // Leaves while both the shake and the notice are running; coming back must find neither.
    run.press("BackFromLevels");
    run.press("BikePlay");
    EXPECT_FALSE(run.shown(levels.lockedNotice));
    EXPECT_EQ(offsetOf(*levels.Levels[8]), rest);
}

TEST_F(LockedLevelTest, AnOpenLevelOrANumberOutOfRangeSaysNothing) {
    LevelSelection& levels = run.levels();
    levels.OnLockedLevel(4);  // the next to play: open
    // 31 and 0 lie just outside the 30 levels. One check after the three calls is enough, since a
    // notice raised by any of them would still be up.
    levels.OnLockedLevel(31);
    levels.OnLockedLevel(0);
    EXPECT_FALSE(run.shown(levels.lockedNotice));
}

TEST(ShowcaseTest, WearsTheChosenRiderOnTheChosenBike) {
    MenuRun run;
    run.game->store().setInt("SelectedHero", 2);
    run.game->store().setInt("SelectedBike", 1);
    run.startMenu();
    // Walks everything under the showcase with a stack of its own, inactive objects included.
    // Renderers are picked by the path of their assigned material, but the texture is taken from
    // the material actually drawn, which is where the chosen paint shows.
    const auto textures = [&](const std::string& material) {
        std::vector<std::string> found;
        std::vector<const kv::GameObject*> open{run.menu().bike.get()};
        while (!open.empty()) {
            const kv::GameObject* object = open.back();
            open.pop_back();
            for (const kv::GameObject* child : object->children()) open.push_back(child);
            const auto* renderer = object->getComponent<kv::MeshRenderer>();
            if (renderer && renderer->material.path == material)
                found.push_back(renderer->drawnMaterial().mainTexture.path);
        }
        return found;
    };
    const std::vector<std::string> rider = textures("materials/Rider.json");
    const std::vector<std::string> bike = textures("materials/Bike.json");
    // Without this, an empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(rider.empty()) << "the showcase carries a rider";
    ASSERT_FALSE(bike.empty());
    // The number in the file name is the stored choice: rider 2 wears rider_2.png and bike 1
    // bike_1.png.
    for (const std::string& texture : rider) EXPECT_EQ(texture, "textures/rider_2.png");
    for (const std::string& texture : bike) EXPECT_EQ(texture, "textures/bike_1.png");
}

}  // namespace
}  // namespace menu_test
