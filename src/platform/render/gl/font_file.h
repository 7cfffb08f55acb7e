// Checks a TrueType file before stb_truetype reads it: stb_truetype trusts every size and
// offset in the file, so a cut or damaged font would make it read past the buffer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kv::gl {

// What is wrong with the font (for a message naming its file), or nullopt when the table
// directory and the tables the rasteriser reads lie inside the file.
std::optional<std::string> fontFileProblem(const std::vector<unsigned char>& file);

}  // namespace kv::gl
