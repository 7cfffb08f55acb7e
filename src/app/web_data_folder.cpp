#include "app/web_data_folder.h"

#include <emscripten.h>

#include <optional>

#include "platform/core/kept_writes.h"

namespace {

// The exit waiting for the copy, if the game has ended.
std::optional<int> exitStatus;

// web/korvane-storage.js copies the folder and calls korvane_data_folder_kept when it is done.
EM_JS(void, copyDataFolderToIndexedDb, (), { Module.korvaneStorage.save(); });

}  // namespace

// The copy is done (or failed, which the page has logged): the game goes on, or ends.
extern "C" EMSCRIPTEN_KEEPALIVE void korvane_data_folder_kept() {
    if (exitStatus) {
        emscripten_force_exit(*exitStatus);
        return;
    }
    emscripten_resume_main_loop();
}

namespace korvane {

void keepDataFolderBeforeNextFrame() {
    if (!kv::takeKeptWrites()) return;
    emscripten_pause_main_loop();
    copyDataFolderToIndexedDb();
}

void exitOnceDataFolderKept(int status) {
    if (!kv::takeKeptWrites()) {
        emscripten_force_exit(status);
        return;
    }
    exitStatus = status;
    copyDataFolderToIndexedDb();
}

}  // namespace korvane
