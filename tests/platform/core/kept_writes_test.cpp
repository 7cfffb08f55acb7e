// The writes the player is told are kept say so, once each: the saved keys' commit and a file
// written whole, and not a read or a write that failed. The browser copies its data folder after
// a frame that made one (app/web_data_folder.h).
#include "platform/core/kept_writes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/atomic_file.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

using test::temp::TempFolder;

TEST(KeptWrites, AreTakenOnceForAllMadeSinceTheLastTake) {
    takeKeptWrites();
    EXPECT_FALSE(takeKeptWrites());
    noteKeptWrite();
    noteKeptWrite();
    EXPECT_TRUE(takeKeptWrites());
    EXPECT_FALSE(takeKeptWrites());
}

TEST(KeptWrites, TheSavedKeysSayEachWriteTheyCommitAndNoRead) {
    TempFolder folder;
    auto store = SqliteStore::open(folder.path() / "saved-keys.db");
    takeKeptWrites();
    EXPECT_EQ(store->getInt("TotalAmount"), 0);
    EXPECT_FALSE(takeKeptWrites());
    store->setInt("TotalAmount", 100);
    EXPECT_TRUE(takeKeptWrites());
    store->addToInt("TotalAmount", 50);
    EXPECT_TRUE(takeKeptWrites());
    EXPECT_EQ(store->getInt("TotalAmount"), 150);
}

TEST(KeptWrites, AFileWrittenWholeSaysSo) {
    TempFolder folder;
    takeKeptWrites();
    korvane::writeFileAtomically(folder.path() / "controls.toml", "[controls]\n", "the controls");
    EXPECT_TRUE(takeKeptWrites());
}

TEST(KeptWrites, AFileThatCannotBeWrittenSaysNothing) {
    TempFolder folder;
    takeKeptWrites();
    EXPECT_THROW(korvane::writeFileAtomically(folder.path() / "missing" / "controls.toml",
                                              "[controls]\n", "the controls"),
                 std::runtime_error);
    EXPECT_FALSE(takeKeptWrites());
}

}  // namespace
}  // namespace kv
