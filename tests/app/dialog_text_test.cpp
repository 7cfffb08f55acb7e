// A long error fits a message box: its lines are broken so none runs off the screen, and no
// character of it is lost.
#include "app/dialog_text.h"

#include <gtest/gtest.h>

#include <string>

#include "app/text_lines.h"

namespace kv {
namespace {

TEST(DialogText, LongLinesAreBrokenAndNothingIsLost) {
    struct Case {
        std::string name;
        std::string text;
        std::string wrapped;
    };
    // With a width of 10, "aaa bbb" takes 7 and " ccc" would make 11, so the line breaks at that
    // space. "/tmp/assets/scenes/Main.json:" is longer than a whole line, so it starts on a new
    // one and is cut every 10 characters: "/tmp/asset", "s/scenes/M", "ain.json:".
    const Case cases[] = {
        {"Short", "aaa bbb", "aaa bbb"},
        {"AtSpaces", "aaa bbb ccc ddd", "aaa bbb\nccc ddd"},
        {"OwnBreaksKept", "\nTitle\n\naaa bbb ccc", "\nTitle\n\naaa bbb\nccc"},
        {"LongWord", "at /tmp/assets/scenes/Main.json: bad",
         "at\n/tmp/asset\ns/scenes/M\nain.json:\nbad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(korvane::wrapForDialog(c.text, 10), c.wrapped);
    }
}

TEST(DialogText, ASceneErrorKeepsItsFileAndEveryWord) {
    const std::string error =
        "The scene could not be loaded.\n\nscenes/Main.json: not valid JSON: "
        "[json.exception.parse_error.101] parse error at line 7, column 12: syntax error while "
        "parsing object key - invalid string: missing closing quote; last read: '\"Ground'";
    const std::string wrapped = korvane::wrapForDialog(error, 80);
    for (const std::string& line : korvane::linesOf(wrapped)) EXPECT_LE(line.size(), 80u) << line;
    // Comparing words ignores where the breaks fell. It works because no word here is longer than
    // 80 characters, so none is cut in two.
    EXPECT_EQ(korvane::wordsOf(wrapped), korvane::wordsOf(error));
    // Index 2 counts the blank line between the heading and the detail, which has to survive the
    // wrapping.
    EXPECT_EQ(korvane::linesOf(wrapped)[2].rfind("scenes/Main.json:", 0), 0u) << wrapped;
}

}  // namespace
}  // namespace kv
