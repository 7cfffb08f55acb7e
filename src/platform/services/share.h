// The share action: hands a picture file, a text and a subject to another app.
#pragma once

#include <filesystem>
#include <string>

namespace kv {

class Share {
  public:
    virtual ~Share() = default;
    virtual void share(const std::filesystem::path& picture, const std::string& text,
                       const std::string& subject) = 0;
};

}  // namespace kv
