/*
 * Holds one atomic flag; exchange reads and clears it in one step, so no write noted meanwhile is
 * lost.
 */
#include "platform/core/kept_writes.h"

#include <atomic>

namespace kv {
namespace {

std::atomic<bool> keptWriteMade = false;

}  // namespace

void noteKeptWrite() {
    keptWriteMade.store(true);
}

bool takeKeptWrites() {
    return keptWriteMade.exchange(false);
}

}  // namespace kv
