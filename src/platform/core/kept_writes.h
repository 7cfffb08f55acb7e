// Writes the player is told are kept (the saved keys' commit, a file written whole) say so here.
// On the desktop they are on the disk already and nobody asks. A platform whose files last only
// once copied elsewhere (the browser's data folder, kept in IndexedDB) asks after each frame and
// copies them before the next frame's input is read.
#pragma once

namespace kv {

// A kept write has just been made, on any thread.
void noteKeptWrite();

// Whether a kept write was made since the last call; the next call answers for later ones only.
bool takeKeptWrites();

}  // namespace kv
