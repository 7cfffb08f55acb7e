// A store that lives only as long as the object: for tests of code that does not care about disk.
#pragma once

#include "platform/store/store.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace kv {

class MemoryStore : public KeyStore {
  public:
    int getInt(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key) override;
    void setText(std::string_view key, std::string_view value) override;
    bool setIntsTogether(std::span<const IntWrite> writes) override;
    void addToInt(std::string_view key, int amount) override;
    bool changeTogether(const IntChange& decide) override;
    void deleteKey(std::string_view key) override;

  private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace kv
