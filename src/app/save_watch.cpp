/*
 * Retries before asking whether saves are pending, and notifies only when the answer differs from
 * the last one told.
 */
#include "app/save_watch.h"

#include "platform/services/player_notice.h"
#include "platform/store/store.h"

namespace korvane {

void SaveWatch::frameStart() {
    store_.retryPending();
    const bool behind = store_.savesPending();
    if (behind == behind_) return;
    behind_ = behind;
    notice_.show(behind ? cannotSave : saved);
}

}  // namespace korvane
