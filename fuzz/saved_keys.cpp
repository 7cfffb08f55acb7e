// The saved-keys database (saved-keys.db in the data folder) opened as the game opens it, then
// read and written as a purchase and a crash do.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz_input.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "state/saved_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace keys = korvane::keys;
    const auto file = kv::fuzz::writeOnlyInput("saved-keys.db", data, size);
    try {
        const auto store = kv::SqliteStore::open(file);
        (void)store->getInt(keys::totalAmount);
        (void)store->getText(keys::sound);
        const std::string bike = keys::purchasedBike(2);
        const kv::IntWrite purchase[] = {{bike, 1}, {keys::totalAmount, 250}};
        store->setIntsTogether(purchase);
        store->setInt(keys::crashed, 1);
        store->setText(keys::renderQuality, "High");
        store->deleteKey(keys::respawn);
    } catch (const std::runtime_error&) {
        // No store could be opened or made there at all: a refusal, not a finding.
    }
    return 0;
}
