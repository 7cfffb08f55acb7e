// The saved-keys store: the game's whole persisted state. Keys are case-sensitive texts; each holds
// either a signed 32-bit integer or a text, and a write of either kind replaces what was there.
// Reads never fail: an absent key, or a key holding the other kind, reads as 0 or empty text.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/current.h"  // store(), setStore()

namespace kv {

// One integer write of a group that must land together (a purchase: the ownership key and the
// lower balance).
struct IntWrite {
    std::string_view key;
    int value;
};

// What a change made together reads: a key's stored integer at the moment of the change.
using IntReader = std::function<int(std::string_view key)>;
// Decides a change from what is stored: the writes to make (none for no change). Their keys must
// outlive the call of changeTogether they are returned to.
using IntChange = std::function<std::vector<IntWrite>(const IntReader& read)>;

class KeyStore {
  public:
    virtual ~KeyStore();

    // 0 when the key is absent or holds a text.
    virtual int getInt(std::string_view key) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    // Empty when the key is absent or holds an integer.
    virtual std::string getText(std::string_view key) = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;
    // Makes every write of the group as one: a store on disk makes them in one transaction, so a
    // process killed at any moment leaves either all of them or none. Later entries for the same
    // key win. True when the group is saved; when it is not (a store on disk that cannot write
    // now, or refuses one of them) none of it is made or kept, and reads give what they gave
    // before, so the caller can tell the player at once.
    virtual bool setIntsTogether(std::span<const IntWrite> writes) = 0;
    // Adds `amount` to the key's integer (0 when absent or a text) as one read and write at the
    // moment it is made, so a write of the key by another program just before is added to, never
    // written over. A store on disk that cannot write now keeps the amount to add, not the sum.
    virtual void addToInt(std::string_view key, int amount) = 0;
    // A change that depends on what is stored (a purchase the balance must cover): `decide` reads
    // through the reader it is given and returns the writes, and the reads and the writes are one
    // transaction, so no other program's write comes between them. As setIntsTogether: true when
    // the writes are saved (or there are none), false when none of them is made.
    virtual bool changeTogether(const IntChange& decide) = 0;
    // Deleting an absent key does nothing.
    virtual void deleteKey(std::string_view key) = 0;

    // A store on disk may fall behind (its file locked by another program, a full disk): it
    // keeps the writes it could not make, in order, reads give them back, and retryPending()
    // tries them again. True while any write is kept only in memory, or while the file could not
    // be opened yet.
    virtual bool savesPending() const { return false; }
    virtual void retryPending() {}
};

}  // namespace kv
