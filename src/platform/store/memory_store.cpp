/*
 * Keeps integers and texts in one map, where a key holds one or the other; the group and add
 * operations are built on getInt() and setInt().
 */
#include "platform/store/memory_store.h"

#include "platform/store/int_sum.h"

namespace kv {

int MemoryStore::getInt(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0;
    // A key that holds text reads as 0, just as an absent one does.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : 0;
}

void MemoryStore::setInt(std::string_view key, int value) {
    // Replaces a stored text as well, so a write can change the key's type.
    values_.insert_or_assign(std::string(key), value);
}

std::string MemoryStore::getText(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string();
}

void MemoryStore::setText(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

// Nothing in memory outlives a killed process, so the group needs no more than its order.
bool MemoryStore::setIntsTogether(std::span<const IntWrite> writes) {
    for (const IntWrite& write : writes) setInt(write.key, write.value);
    return true;
}

void MemoryStore::addToInt(std::string_view key, int amount) {
    // An absent key starts from 0; 2147483647 plus 1 wraps to -2147483648.
    setInt(key, wrappingSum(getInt(key), amount));
}

bool MemoryStore::changeTogether(const IntChange& decide) {
    // The writes are applied after decide returns, so its reads see the values from before them.
    const std::vector<IntWrite> writes =
        decide([this](std::string_view key) { return getInt(key); });
    return setIntsTogether(writes);
}

void MemoryStore::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
}

}  // namespace kv
