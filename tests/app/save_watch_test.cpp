// Progress kept while the saved keys cannot be written: the notice tells the player, the
// kept writes land once the file is free again, and the notice says so.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "app/save_watch.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/services/sim/notice.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "platform/ui/text_label.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Another program's connection to the same file.
class OtherConnection {
  public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // The key's saved integer as the file holds it, or -1 when it has no row.
    int savedInt(const char* key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT int_value FROM saved_keys WHERE key = ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        const int value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST(SaveWatch, AWriteBlockedByAnotherProgramIsKeptToldAndSavedOnceFree) {
    test::temp::TempFolder folder;
    const fs::path file = folder.path() / "saved-keys.db";
    auto store = SqliteStore::open(file);
    Engine engine(std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/core/assets");
    Notice notice("SaveNotice", 1);
    korvane::SaveWatch watch(*store, notice);
    engine.addSystem(&watch);
    engine.addSystem(&notice);
    engine.world().loadSceneNow("Plain");
    const auto label = [&]() -> std::string {
        GameObject* text = engine.world().find("SaveNotice/Strip/Text");
        return text ? text->getComponent<ui::TextLabel>()->text : "";
    };

    OtherConnection other(file);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store->setInt("TotalAmount", 500);
    EXPECT_EQ(store->getInt("TotalAmount"), 500);
    EXPECT_TRUE(store->savesPending());
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(label(), korvane::SaveWatch::cannotSave);
    EXPECT_EQ(other.savedInt("TotalAmount"), -1);

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(store->savesPending());
    EXPECT_EQ(other.savedInt("TotalAmount"), 500);
    EXPECT_EQ(label(), korvane::SaveWatch::saved);
}

}  // namespace
}  // namespace kv
