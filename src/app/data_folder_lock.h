// One game at a time on a data folder: two games on the same saved keys would each write what it
// read over what the other saved. The lock is the kernel's (flock) on "korvane.lock" in the
// folder, held for the life of the process, so it ends with the game however the game ends, a
// kill included, and is never left stale. The file holds the holder's process id, which the next
// game names.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace korvane {

// Another game holds the folder; the message names the folder and, when it can, the process.
class DataFolderInUse : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
  public:
    static constexpr const char* fileName = "korvane.lock";

    // Takes the lock on `folder`; throws DataFolderInUse when another game holds it. Where no lock
    // can be taken (a lock file that cannot be opened, a file system without locks) the folder is
    // used without one, with a warning: the saved keys' own transactions still keep a second
    // game's coins and purchases from being written over.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

  private:
    int descriptor_ = -1;
};

}  // namespace korvane
