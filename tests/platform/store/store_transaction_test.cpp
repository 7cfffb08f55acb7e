// A group of writes lands as one: a purchase writes the ownership key and the
// lower balance together, so a game killed at any moment keeps the coins or the
// item, never loses the one without getting the other.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/killed_child.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"

#include <sqlite3.h>

namespace kv {
namespace {

using test::temp::TempFolder;
namespace fs = std::filesystem;
using test::HeldLock;
using test::runSql;

constexpr int startBalance = 1'000'000;
constexpr int price = 7;

// Purchase n: item n owned, the balance lowered for the n-th time, the count of purchases.
std::array<IntWrite, 3> purchase(int n, const std::string& itemKey) {
    return {IntWrite{itemKey, 1}, IntWrite{"TotalAmount", startBalance - n * price},
            IntWrite{"Purchases", n}};
}

TEST(StoreTogether, TheGroupIsReadBackAtOnceAndLaterEntriesWin) {
    TempFolder folder;
    auto sqlite = SqliteStore::open(folder.path() / "saved.db");
    MemoryStore memory;
    for (KeyStore* store :
         {static_cast<KeyStore*>(sqlite.get()), static_cast<KeyStore*>(&memory)}) {
        store->setInt("TotalAmount", 600);
        const std::array<IntWrite, 3> writes = {
            IntWrite{"1purchasedHero", 1}, IntWrite{"TotalAmount", 10}, IntWrite{"TotalAmount", 0}};
        EXPECT_TRUE(store->setIntsTogether(writes));
        EXPECT_EQ(store->getInt("1purchasedHero"), 1);
        EXPECT_EQ(store->getInt("TotalAmount"), 0);
    }
    sqlite.reset();
    auto reopened = SqliteStore::open(folder.path() / "saved.db");
    EXPECT_EQ(reopened->getInt("1purchasedHero"), 1);
    EXPECT_EQ(reopened->getInt("TotalAmount"), 0);
}

// Children buy as fast as they can and are killed after a different moment each; what
// each one left on disk must be a whole number of purchases.
TEST(StoreTogether, AKillAtAnyMomentLeavesWholePurchasesOnly) {
    setLogLevel(LogLevel::warn);
    TempFolder folder;
    int landed = 0;
    for (int run = 0; run < 12; ++run) {
        const auto file = folder.path() / ("saved-" + std::to_string(run) + ".db");
        {
            auto store = SqliteStore::open(file);
            store->setInt("TotalAmount", startBalance);
        }
        const auto killAfter = std::chrono::microseconds(300 + run * 1700);
        test::runInAKilledChild([&] {
            auto store = SqliteStore::open(file);
            std::thread killer([killAfter] {
                std::this_thread::sleep_for(killAfter);
                test::killThisProcess();
            });
            killer.detach();
            for (int n = 1;; ++n) store->setIntsTogether(purchase(n, std::to_string(n) + "item"));
        });
        auto store = SqliteStore::open(file);
        const int purchases = store->getInt("Purchases");
        EXPECT_EQ(store->getInt("TotalAmount"), startBalance - purchases * price) << "run " << run;
        for (int n = 1; n <= purchases; ++n)
            ASSERT_EQ(store->getInt(std::to_string(n) + "item"), 1)
                << "run " << run << " item " << n;
        EXPECT_EQ(store->getInt(std::to_string(purchases + 1) + "item"), 0) << "run " << run;
        landed += purchases;
    }
    EXPECT_GT(landed, 0) << "the children were killed before any purchase landed";
}

// One write of a purchase refused for good, as a constraint or a damaged page of the file
// refuses it: the group is refused whole, so the coins stay when the item cannot be written
// and the item is not given when the lower balance cannot be. A write kept from before, made
// in the same transaction, lands all the same, and so do later writes.
struct Refused {
    std::string name;  // which write of the purchase
    std::string key;
};
void PrintTo(const Refused& refused, std::ostream* out) {
    *out << refused.name;
}

class StoreTogetherRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(StoreTogetherRefused, NoneOfTheGroupIsSaved) {
    setLogLevel(LogLevel::warn);
    TempFolder folder;
    const auto file = folder.path() / "saved.db";
    auto store = SqliteStore::open(file);
    store->setInt("TotalAmount", 600);
    {
        HeldLock lock(file);
        ASSERT_TRUE(lock.held());
        store->setInt("LevelNumber", 3);
        ASSERT_TRUE(store->savesPending());
    }
    runSql(file, std::string("CREATE TRIGGER refuse BEFORE INSERT ON saved_keys WHEN NEW.key = '") +
                     GetParam().key + "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");

    const std::array<IntWrite, 3> writes = {
        IntWrite{"1purchasedHero", 1}, IntWrite{"SelectedHero", 1}, IntWrite{"TotalAmount", 0}};
    EXPECT_FALSE(store->setIntsTogether(writes));
    EXPECT_FALSE(store->savesPending()) << "a refused group is not tried again";
    EXPECT_EQ(store->getInt("TotalAmount"), 600);
    EXPECT_EQ(store->getInt("1purchasedHero"), 0);
    EXPECT_EQ(store->getInt("SelectedHero"), 0);
    EXPECT_EQ(store->getInt("LevelNumber"), 3);
    store->setInt("Prize", 300);

    store.reset();
    runSql(file, "DROP TRIGGER refuse;");
    auto reopened = SqliteStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalAmount"), 600);
    EXPECT_EQ(reopened->getInt("1purchasedHero"), 0);
    EXPECT_EQ(reopened->getInt("SelectedHero"), 0);
    EXPECT_EQ(reopened->getInt("LevelNumber"), 3);
    EXPECT_EQ(reopened->getInt("Prize"), 300);
}

INSTANTIATE_TEST_SUITE_P(Write, StoreTogetherRefused,
                         ::testing::Values(Refused{"TheItem", "1purchasedHero"},
                                           Refused{"TheChoice", "SelectedHero"},
                                           Refused{"TheBalance", "TotalAmount"}),
                         [](const ::testing::TestParamInfo<Refused>& info) {
                             return info.param.name;
                         });

// A group the store cannot save at once, for now (its file locked by another program, as a
// read-only file or a full disk fail) or for good (a write of it refused), is not kept to be
// tried later: the caller is told and the player can be told, and a purchase made of it cannot
// land after the player was told it did not. Writes kept from before stay kept, a balance among
// them too, and land once the file can be written.
struct NotSaved {
    std::string name;
    bool forNow;  // the file's lock held; else the ownership write refused
};
void PrintTo(const NotSaved& notSaved, std::ostream* out) {
    *out << notSaved.name;
}

class StoreTogetherNotSaved : public ::testing::TestWithParam<NotSaved> {};

TEST_P(StoreTogetherNotSaved, TheGroupIsNotKeptAndTheWritesKeptBeforeAreKeptAsTheyWere) {
    setLogLevel(LogLevel::error);
    TempFolder folder;
    const auto file = folder.path() / "saved.db";
    auto store = SqliteStore::open(file);
    store->setInt("TotalAmount", 600);
    const std::array<IntWrite, 2> purchase = {IntWrite{"1purchasedHero", 1},
                                              IntWrite{"TotalAmount", 300}};
    {
        HeldLock lock(file);
        ASSERT_TRUE(lock.held());
        store->setInt("TotalAmount", 900);  // a win's balance, kept in memory
        ASSERT_TRUE(store->savesPending());
        if (GetParam().forNow) {
            EXPECT_FALSE(store->setIntsTogether(purchase));
        } else {
            lock.release();
            runSql(file,
                   "CREATE TRIGGER refuse BEFORE INSERT ON saved_keys WHEN NEW.key = "
                   "'1purchasedHero' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
            EXPECT_FALSE(store->setIntsTogether(purchase));
            runSql(file, "DROP TRIGGER refuse;");
        }
        EXPECT_EQ(store->getInt("TotalAmount"), 900);
        EXPECT_EQ(store->getInt("1purchasedHero"), 0);
    }
    store->retryPending();
    EXPECT_FALSE(store->savesPending());
    EXPECT_EQ(SqliteStore::open(file)->getInt("TotalAmount"), 900);
    EXPECT_EQ(SqliteStore::open(file)->getInt("1purchasedHero"), 0) << "the group never lands";

    EXPECT_TRUE(store->setIntsTogether(purchase)) << "tried again once the file can be written";
    auto reopened = SqliteStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalAmount"), 300);
    EXPECT_EQ(reopened->getInt("1purchasedHero"), 1);
}

INSTANTIATE_TEST_SUITE_P(Write, StoreTogetherNotSaved,
                         ::testing::Values(NotSaved{"ForNow", true}, NotSaved{"ForGood", false}),
                         [](const ::testing::TestParamInfo<NotSaved>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kv
