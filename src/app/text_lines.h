// The app's own line-based files (ride files, pose tracks) are read with these: the words of a
// line, numbers read whole, and the lines in order with refusals that name the file and line.
#pragma once

#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// The words of a line, split at white space.
std::vector<std::string> wordsOf(const std::string& line);

// `word` read as a T to its last character: "12x", "" or a number T cannot hold are refused.
template <class T>
bool wholeWordAs(const std::string& word, T& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return !word.empty() && end == last && error == std::errc();
}

// The lines of a text without their "\n" or "\r\n"; one final line break is the end of the last
// line, not an empty line after it.
std::vector<std::string> linesOf(const std::string& text);

// The lines of a file, read in order; every refusal names the file and line and is thrown as
// an Error made from that message.
template <class Error>
class LineReader {
  public:
    LineReader(const std::string& text, std::string fileName)
        : fileName_(std::move(fileName)), lines_(linesOf(text)) {}

    bool atEnd() const { return next_ >= lines_.size(); }
    const std::string& peek() const { return lines_[next_]; }
    int lineNumber() const { return int(next_) + 1; }
    const std::string& take() { return lines_[next_++]; }

    [[noreturn]] void refuse(int line, const std::string& what) const {
        throw Error(fileName_ + ":" + std::to_string(line) + ": " + what);
    }
    [[noreturn]] void refuseAtEnd(const std::string& what) const {
        throw Error(fileName_ + ": " + what);
    }

  private:
    std::string fileName_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

}  // namespace korvane
