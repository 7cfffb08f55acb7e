// A message box shows each line of its text on one line, however long, so a long error (a parse
// error after a file's path) runs off both sides of the screen and the file's name is lost.
#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// `text` with every line longer than `columns` broken at its spaces, and a word longer than
// `columns` (a path) broken inside; the text's own line breaks are kept.
std::string wrapForDialog(const std::string& text, std::size_t columns);

}  // namespace korvane
