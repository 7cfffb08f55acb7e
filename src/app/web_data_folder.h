// The data folder in the browser (saved keys, controls, ghost switch, best rides and times,
// medals): the page's memory holds it and IndexedDB keeps it (web/korvane-storage.js loads it from
// there before the game starts). Whatever the game tells the player is kept is copied there
// before the next frame's input is read, so closing the tab at any moment loses none of it.
#pragma once

namespace korvane {

// After the start and after each frame of the browser's loop: when a kept write was made, the
// loop is held until the data folder is in IndexedDB, and then goes on by itself.
void keepDataFolderBeforeNextFrame();

// The program's end: exits with `status` once any kept write left is in IndexedDB.
void exitOnceDataFolderKept(int status);

}  // namespace korvane
