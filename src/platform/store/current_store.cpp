// The saved-keys store of this run, installed by the app (or a test).
#include "platform/core/current.h"

#include <stdexcept>

#include "platform/store/store.h"

namespace kv {
namespace {

KeyStore* currentStore = nullptr;

}  // namespace

KeyStore& store() {
    if (!currentStore) throw std::logic_error("no saved-keys store installed");
    return *currentStore;
}
void setStore(KeyStore* store) {
    currentStore = store;
}

}  // namespace kv
