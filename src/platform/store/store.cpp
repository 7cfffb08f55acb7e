#include "platform/store/store.h"

namespace kv {

// Out of line so the vtable has one home.
KeyStore::~KeyStore() = default;

}  // namespace kv
