// The app's own line-based files (ride files, pose tracks) are read with these: the words of a
// line, numbers read whole, and the lines in order with refusals that name the file and line.
#pragma once

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// The words of a line, split at white space.
std::vector<std::string> wordsOf(std::string_view line);

// `word` read as a T to its last character: "12x", "" or a number T cannot hold are refused.
template <class T>
bool wholeWordAs(std::string_view word, T& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return !word.empty() && end == last && error == std::errc();
}

// The lines of a text without their "\n" or "\r\n"; one final line break is the end of the last
// line, not an empty line after it.
std::vector<std::string> linesOf(const std::string& text);

// The lines of a file, read in order, each a view into the text (which must outlive the reader):
// a large file is not copied line by line. A line is as linesOf() cuts it. Every refusal names
// the file and line and is thrown as an Error made from that message.
template <class Error>
class LineReader {
  public:
    LineReader(std::string_view text, std::string fileName)
        : fileName_(std::move(fileName)), text_(text) {}

    bool atEnd() const { return next_ >= text_.size(); }
    std::string_view peek() const { return lineAt(next_).first; }
    int lineNumber() const { return lineNumber_; }
    std::string_view take() {
        const auto [line, after] = lineAt(next_);
        next_ = after;
        ++lineNumber_;
        return line;
    }

    [[noreturn]] void refuse(int line, const std::string& what) const {
        throw Error(fileName_ + ":" + std::to_string(line) + ": " + what);
    }
    [[noreturn]] void refuseAtEnd(const std::string& what) const {
        throw Error(fileName_ + ": " + what);
    }

  private:
    // The line starting at `start` without its line break, and where the next one starts.
    std::pair<std::string_view, size_t> lineAt(size_t start) const {
        const size_t end = std::min(text_.find('\n', start), text_.size());
        std::string_view line = text_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return {line, end + 1};
    }

    std::string fileName_;
    std::string_view text_;
    size_t next_ = 0;  // where the next line starts
    int lineNumber_ = 1;
};

}  // namespace korvane
