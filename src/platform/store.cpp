#include "platform/store.h"

#include <stdexcept>

namespace kv {

// Out of line so the vtable has one home.
KeyStore::~KeyStore() = default;

namespace {
KeyStore* currentStore = nullptr;
}

KeyStore& store() {
    if (!currentStore) throw std::logic_error("no saved-keys store installed");
    return *currentStore;
}

void setStore(KeyStore* store) { currentStore = store; }

}  // namespace kv
