// The rider and bike shops on the real menu scene: browsing, the price, lock and
// buy button of an item not owned, purchases (enough coins, too few, owned
// already, the free item, one the store on disk cannot save), the choice written
// for the next level, the wallet's labels, and the display models dressed in their
// own material copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/display_paint.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/menu_run.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"

namespace menu_test {
namespace {

// Browses and buys in the rider and bike shops through OnBusSelect ids, then compares the widgets,
// the coin labels and the stored keys. The balance goes into the store before the menu starts, and
// showing an owned item writes it as the choice at once, so the keys are read after browsing as
// well as after buying. SaleTest runs the same purchase over a table of prices and balances, while
// UnsavedSaleTest repeats it on a store file that refuses the write. The wallet and display model
// cases stand on their own.
class ShopTest : public ::testing::Test {
  protected:
    void openRiders(int balance = 0) {
        run.game->store().setInt("TotalAmount", balance);
        run.startMenu();
        run.press("MainPlay");
    }
    // The bike shop lies behind the rider shop, so a bike case passes through a rider visit first.
    void openBikes(int balance = 0) {
        openRiders(balance);
        run.press("HeroPlay");
    }
    int stored(const std::string& key) { return run.game->store().getInt(key); }
    MenuRun run;
};

TEST_F(ShopTest, ANewPlayerRidesTheFreeRiderAndSeesThePriceOfTheNext) {
    // A different rider is stored beforehand, so the 0 read below must have been written by the
    // visit and cannot be a mere default.
    run.game->store().setInt("SelectedHero", 3);
    openRiders();
    HeroSelection& shop = run.riders();
    EXPECT_EQ(stored("SelectedHero"), 0) << "each visit starts on the free rider";
    EXPECT_TRUE(run.shown(shop.Hero[0]));
    EXPECT_FALSE(run.shown(shop.Hero[1]));
    EXPECT_TRUE(run.shown(shop.HeroInfo[0]));
    EXPECT_TRUE(run.shown(shop.SelectButton));
    EXPECT_FALSE(run.shown(shop.BuyPanel));
    EXPECT_FALSE(run.shown(shop.PricePanel));
    shop.OnBusSelect("Next");
    EXPECT_TRUE(run.shown(shop.Hero[1]));
    EXPECT_FALSE(run.shown(shop.Hero[0]));
    EXPECT_TRUE(run.shown(shop.HeroInfo[1]));
    EXPECT_FALSE(run.shown(shop.HeroInfo[0]));
    EXPECT_EQ(shop.priceText->text, "600");
    EXPECT_TRUE(run.shown(shop.LockImage));
    EXPECT_TRUE(run.shown(shop.BuyPanel));
    EXPECT_TRUE(run.shown(shop.PricePanel));
    EXPECT_FALSE(run.shown(shop.SelectButton));
    // Rider 1 is on show but not owned, so looking at it leaves the choice alone.
    EXPECT_EQ(stored("SelectedHero"), 0);
}

TEST_F(ShopTest, BrowsingWrapsBothWays) {
    openRiders();
    HeroSelection& shop = run.riders();
    // From index 0 this wraps to 3, the last rider, and the "Next" below wraps from 3 back to 0.
    shop.OnBusSelect("Previous");
    EXPECT_EQ(shop.index, 3);
    EXPECT_TRUE(run.shown(shop.Hero[3]));
    EXPECT_EQ(shop.priceText->text, "4000");
    shop.OnBusSelect("Next");
    EXPECT_EQ(shop.index, 0);
    EXPECT_TRUE(run.shown(shop.Hero[0]));
    // Near misses of real ids: one has an extra character, the other a lower-case first letter.
    shop.OnBusSelect("Buy!");
    shop.OnBusSelect("next");
    EXPECT_EQ(shop.index, 0) << "other ids do nothing";
}

// A purchase from the shop's first item after `steps` presses of "Next".
struct Sale {
    bool bikeShop;
    // Also the index of the item on sale, since browsing starts at 0; the stored choice is
    // compared with it after a sale.
    int steps;
    int balance;
    bool sold;
    int balanceAfter;
    // Empty for the free item, which has no ownership key to check; the test then stops after the
    // coin checks.
    std::string ownedKey;
};

// ShopTest already is a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class SaleTest : public ShopTest, public ::testing::WithParamInterface<Sale> {};

TEST_P(SaleTest, BuyChargesOnlyWhenTheCoinsAreThere) {
    const Sale& sale = GetParam();
    if (sale.bikeShop)
        openBikes(sale.balance);
    else
        openRiders(sale.balance);
    // The two arms have different types. Casting one to Shop& lets the other convert to the same
    // base, and the result stays a reference to the real shop.
    korvane::Shop& shop = sale.bikeShop ? static_cast<korvane::Shop&>(run.bikes()) : run.riders();
    const std::string choiceKey = sale.bikeShop ? "SelectedBike" : "SelectedHero";
    const std::string echoKey = sale.bikeShop ? "Bike" : "Hero";
    for (int i = 0; i < sale.steps; ++i) shop.OnBusSelect("Next");
    shop.OnBusSelect("Buy");
    EXPECT_EQ(stored("TotalAmount"), sale.balanceAfter);
    // The shop's own field keeps the balance from before the purchase: in the row that starts with
    // 2500 it stays 2500 while the store and the labels go to 500.
    EXPECT_EQ(shop.totalAmount, sale.balance);
    EXPECT_EQ(run.menu().AmountText->text, std::to_string(sale.balanceAfter));
    EXPECT_EQ(run.menu().AmountText1->text, std::to_string(sale.balanceAfter));
    if (sale.ownedKey.empty()) return;  // the free item
    EXPECT_EQ(stored(sale.ownedKey), sale.sold ? 1 : 0);
    // After a refused sale the choice is still 0, the free item the visit began on.
    EXPECT_EQ(stored(choiceKey), sale.sold ? sale.steps : 0);
    EXPECT_EQ(stored(echoKey), sale.sold ? sale.steps : 0);
    EXPECT_EQ(run.shown(shop.SelectButton), sale.sold);
    EXPECT_EQ(run.shown(shop.BuyPanel), !sale.sold);
    EXPECT_EQ(run.shown(shop.LockImage), !sale.sold);
    EXPECT_EQ(run.shown(shop.PricePanel), !sale.sold);
}

// The rows sit on the edges of the prices. Rider 1 costs 600, so 599 fails and 600 leaves 0; rider
// 2 costs 2000, so 2500 leaves 500; bike 1 costs 2000, so 1999 is one short. The rows with 0 steps
// press "Buy" on the free item and keep their 900 coins.
INSTANTIATE_TEST_SUITE_P(Shops, SaleTest,
                         ::testing::Values(Sale{false, 1, 599, false, 599, "1purchasedHero"},
                                           Sale{false, 1, 600, true, 0, "1purchasedHero"},
                                           Sale{false, 2, 2500, true, 500, "2purchasedHero"},
                                           Sale{false, 3, 4000, true, 0, "3purchasedHero"},
                                           Sale{false, 0, 900, false, 900, ""},
                                           Sale{true, 1, 1999, false, 1999, "1purchasedBike"},
                                           Sale{true, 2, 4000, true, 0, "2purchasedBike"},
                                           Sale{true, 0, 900, false, 900, ""}));

TEST_F(ShopTest, AnOwnedItemIsNeverSoldTwice) {
    // The 5000 coins would easily pay 600 again, so an unchanged balance shows that ownership
    // stopped the sale and not a lack of money.
    run.game->store().setInt("1purchasedHero", 1);
    openRiders(5000);
    HeroSelection& shop = run.riders();
    shop.OnBusSelect("Next");
    EXPECT_FALSE(run.shown(shop.BuyPanel));
    EXPECT_EQ(stored("SelectedHero"), 1) << "an owned rider on show is the choice";
    EXPECT_EQ(stored("Hero"), 1);
    shop.OnBusSelect("Buy");
    EXPECT_EQ(stored("TotalAmount"), 5000);
}

TEST_F(ShopTest, ABoughtRiderIsChosenAgainWhenBrowsedBackTo) {
    // Rider 2 costs 2000, which leaves 1000, too little for rider 3 at 4000.
    openRiders(3000);
    HeroSelection& shop = run.riders();
    shop.OnBusSelect("Next");
    shop.OnBusSelect("Next");
    shop.OnBusSelect("Buy");
    shop.OnBusSelect("Next");  // rider 3, not owned: the choice stays on rider 2
    EXPECT_EQ(stored("SelectedHero"), 2);
    shop.OnBusSelect("Previous");
    EXPECT_TRUE(run.shown(shop.SelectButton));
    EXPECT_EQ(stored("SelectedHero"), 2);
    // The first press shows rider 1, not owned, and the second the free rider, which becomes the
    // choice again.
    shop.OnBusSelect("Previous");
    shop.OnBusSelect("Previous");
    EXPECT_EQ(stored("SelectedHero"), 0);
}

TEST_F(ShopTest, TheBikeShopShowsItsPanelAndBackdropAndEveryCoinLabel) {
    openBikes(2500);
    BikeSelection& shop = run.bikes();
    EXPECT_TRUE(run.shown(run.menu().BikeSelectionPanel));
    EXPECT_TRUE(run.shown(run.menu().BikeBG));
    EXPECT_TRUE(run.shown(shop.Bike[0]));
    EXPECT_EQ(stored("SelectedBike"), 0);
    shop.OnBusSelect("Next");
    EXPECT_EQ(shop.priceText->text, "2000");
    shop.OnBusSelect("Buy");
    EXPECT_EQ(stored("1purchasedBike"), 1);
    EXPECT_EQ(stored("SelectedBike"), 1);
    // The wallet's further labels must follow the sale too: 2500 less 2000 is 500.
    for (auto& label : run.wallet().moreAmountTexts)
        EXPECT_EQ(label->getComponent<kv::ui::TextLabel>()->text, "500");
}

// The texts a player sees on the panel: the labels shown under it.
void shownTexts(const kv::GameObject& object, std::vector<std::string>& texts) {
    // The walk ends at an inactive object, so labels below it are left out even when their own
    // flags are on.
    if (!object.activeInHierarchy()) return;
    if (auto* label = object.getComponent<kv::ui::TextLabel>()) texts.push_back(label->text);
    for (const kv::GameObject* child : object.children()) shownTexts(*child, texts);
}
// Compares whole labels; a text that is only part of a longer label does not count.
bool showsText(const kv::Ref<kv::GameObject>& panel, const std::string& text) {
    std::vector<std::string> texts;
    shownTexts(*panel, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The card's last line: "FREE RIDE" for the free item, "FOR SALE" while an item is not owned,
// "OWNED" once it is bought.
TEST_F(ShopTest, TheCardSaysWhetherTheItemIsFreeForSaleOrOwned) {
    openRiders(600);
    const auto& panel = run.menu().HeroSelectionPanel;
    // Collects every status line on show, so a card with two of them gives, for example, "FOR SALE
    // + OWNED" and fails with both names in the message. A card with none gives an empty string.
    const auto line = [&] {
        std::string shown;
        for (const char* text : {"FREE RIDE", "FOR SALE", "OWNED"})
            if (showsText(panel, text)) shown += (shown.empty() ? "" : " + ") + std::string(text);
        return shown;
    };
    EXPECT_EQ(line(), "FREE RIDE");
    run.riders().OnBusSelect("Next");
    EXPECT_EQ(line(), "FOR SALE");
    run.riders().OnBusSelect("Buy");
    // Stops the test here if the sale failed, since the steps after it rely on an owned rider.
    ASSERT_EQ(stored("1purchasedHero"), 1);
    EXPECT_EQ(line(), "OWNED") << "bought";
    run.riders().OnBusSelect("Next");
    EXPECT_EQ(line(), "FOR SALE");
    run.riders().OnBusSelect("Previous");
    EXPECT_EQ(line(), "OWNED") << "owned, browsed back to";
    run.riders().OnBusSelect("Previous");
    EXPECT_EQ(line(), "FREE RIDE");
}

// A sale the saved keys on disk cannot take: their file locked by another program for the whole
// purchase (a read-only file or a full disk fails the same way, for now), or the ownership write
// refused for good.
struct UnsavedSale {
    std::string name;
    bool bikeShop;
    // True holds a lock that ends after the purchase; false uses a trigger that refuses until it
    // is dropped.
    bool forNow;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in its messages.
void PrintTo(const UnsavedSale& sale, std::ostream* out) {
    *out << sale.name;
}

class UnsavedSaleTest : public ::testing::TestWithParam<UnsavedSale> {
  protected:
    // Puts the game on the file store before any case starts the menu. The reset comes first
    // because make_unique would otherwise build the second game while the first still exists.
    UnsavedSaleTest() {
        run.game.reset();
        run.game = std::make_unique<gameplay::Game>(store.get());
    }
    int stored(const std::string& key) { return store->getInt(key); }
    // Opens the file afresh, so the answer is what was really written and not something `store`
    // may still hold in memory.
    int onDisk(const std::string& key) { return kv::SqliteStore::open(file)->getInt(key); }

    // The order of these members matters. The store needs the file path, which needs the folder;
    // on destruction the order reverses, so the game goes before the store whose raw pointer it
    // was given, and the store before the folder.
    kv::test::temp::TempFolder folder;
    std::filesystem::path file = folder.path() / "saved-keys.db";
    std::unique_ptr<kv::SqliteStore> store = kv::SqliteStore::open(file);
    MenuRun run;
};

TEST_P(UnsavedSaleTest, TheCardAndTheCoinsStayAsTheyWereAndTheShopSaysSo) {
    const UnsavedSale& sale = GetParam();
    const std::string ownedKey = sale.bikeShop ? "1purchasedBike" : "1purchasedHero";
    store->setInt("TotalAmount", 5000);
    run.startMenu();
    run.press("MainPlay");
    if (sale.bikeShop) run.press("HeroPlay");
    korvane::Shop& shop = sale.bikeShop ? static_cast<korvane::Shop&>(run.bikes()) : run.riders();
    const auto& panel =
        sale.bikeShop ? run.menu().BikeSelectionPanel : run.menu().HeroSelectionPanel;
    shop.OnBusSelect("Next");
    {
        // Lives until the end of this block, so the file is locked during "Buy" and free again for
        // the checks that open it.
        std::optional<kv::test::HeldLock> lock;
        // The trigger refuses just the ownership row, so the coins could still be written alone.
        // The balance of 5000 below shows that they are not taken without the item.
        if (sale.forNow)
            lock.emplace(file);
        else
            kv::test::runSql(file,
                             "CREATE TRIGGER refuse BEFORE INSERT ON saved_keys WHEN NEW.key = '" +
                                 ownedKey + "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        shop.OnBusSelect("Buy");
    }
    EXPECT_EQ(stored(ownedKey), 0);
    EXPECT_EQ(stored("TotalAmount"), 5000);
    EXPECT_EQ(run.menu().AmountText1->text, "5000") << "the coins shown are the coins kept";
    EXPECT_TRUE(run.shown(shop.BuyPanel));
    EXPECT_TRUE(run.shown(shop.PricePanel));
    EXPECT_TRUE(run.shown(shop.LockImage));
    EXPECT_FALSE(run.shown(shop.SelectButton));
    EXPECT_TRUE(showsText(panel, "Purchase did not go through"));

    if (!sale.forNow) kv::test::runSql(file, "DROP TRIGGER refuse;");
    // With the lock or trigger gone, a write left waiting could now land, so both keys are read
    // from disk after this call.
    store->retryPending();
    EXPECT_EQ(onDisk(ownedKey), 0) << "the sale never lands after the player was told";
    EXPECT_EQ(onDisk("TotalAmount"), 5000);
    run.game->seconds(shop.noticeSeconds + 0.1f);
    EXPECT_FALSE(run.shown(shop.NotSavedNotice)) << "a moment later";

    // The same tap now succeeds: 5000 less 600 leaves 4400 for the rider, and 5000 less 2000
    // leaves 3000 for the bike.
    shop.OnBusSelect("Buy");
    EXPECT_TRUE(run.shown(shop.SelectButton)) << "bought, once the store can save it";
    EXPECT_FALSE(run.shown(shop.NotSavedNotice));
    EXPECT_EQ(onDisk(ownedKey), 1);
    EXPECT_EQ(onDisk("TotalAmount"), sale.bikeShop ? 3000 : 4400);
}

INSTANTIATE_TEST_SUITE_P(Shops, UnsavedSaleTest,
                         ::testing::Values(UnsavedSale{"RiderStoreLocked", false, true},
                                           UnsavedSale{"RiderItemRefused", false, false},
                                           UnsavedSale{"BikeStoreLocked", true, true},
                                           UnsavedSale{"BikeItemRefused", true, false}),
                         [](const ::testing::TestParamInfo<UnsavedSale>& info) {
                             return info.param.name;
                         });

TEST_F(ShopTest, GoingFromALevelStraightToTheLevelSelectionKeepsTheChoice) {
    run.game->store().setInt("SelectedHero", 2);
    run.game->store().setInt("SelectedBike", 1);
    run.startMenu();
    // This way back passes no shop, so the reset to the free item that a shop visit makes must not
    // happen.
    run.returnFromLevel("Next");
    EXPECT_EQ(stored("SelectedHero"), 2);
    EXPECT_EQ(stored("SelectedBike"), 1);
}

TEST(WalletTest, TheLabelsShowTheStoredBalance) {
    MenuRun run;
    run.startMenu();
    totalCoins& wallet = run.wallet();
    EXPECT_EQ(run.menu().AmountText->text, "0");
    wallet.AddAmount(100);
    EXPECT_EQ(run.game->store().getInt("TotalAmount"), 100);
    EXPECT_EQ(run.menu().AmountText1->text, "100");
    // Changes the store behind the wallet, whose labels still say 100. Adding 100 must give 140,
    // which shows that the sum starts from the stored balance; from the old figure it would be
    // 200.
    run.game->store().setInt("TotalAmount", 40);
    wallet.AddAmount(100);
    EXPECT_EQ(run.menu().AmountText->text, "140");
    // There is no floor at zero: 140 less 150 is kept and shown as -10.
    wallet.SubtractAmount(150);
    EXPECT_EQ(run.menu().AmountText->text, "-10");
    EXPECT_EQ(wallet.totalAmount, -10);
}

TEST(WalletTest, CoinsWonInALevelShowWhenTheMenuStartsAgain) {
    MenuRun run;
    run.startMenu();
    run.game->store().setInt("TotalAmount", 550);  // as a win writes it
    run.returnFromLevel("Home");
    EXPECT_EQ(run.menu().AmountText->text, "550");
}

TEST(DisplayPaintTest, EachModelWearsItsPictureOnACopyOfTheSharedMaterial) {
    gameplay::Game game;
    game.loadFixture("menu/display_paint.json");
    game.frames(1);
    auto* painted = game.object("Painted/Tank").getComponent<kv::MeshRenderer>();
    auto* frame = game.object("Painted/Frame").getComponent<kv::MeshRenderer>();
    // This tank is outside "Painted" and must keep its crate texture, so painting the other one
    // may not change the material they share.
    auto* other = game.object("Level Bike/Tank").getComponent<kv::MeshRenderer>();
    EXPECT_TRUE(painted->hasOwnMaterial());
    EXPECT_EQ(painted->drawnMaterial().mainTexture.path, "textures/stripes.png");
    EXPECT_FALSE(frame->hasOwnMaterial()) << "parts of another material are left alone";
    EXPECT_FALSE(other->hasOwnMaterial());
    EXPECT_EQ(other->drawnMaterial().mainTexture.path, "textures/crate.png");
}

}  // namespace
}  // namespace menu_test
