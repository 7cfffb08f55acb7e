/*
 * Cuts text into words or lines, each returned as a string of its own that stays valid once the
 * input is gone.
 */
#include "app/text_lines.h"

#include <cctype>
#include <sstream>

namespace korvane {

std::vector<std::string> wordsOf(std::string_view line) {
    // std::isspace is undefined for negative values, which a plain char above 127 may be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        if (space(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !space(line[end])) ++end;
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Only one '\r' goes: "a\r\r\n" gives "a\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace korvane
