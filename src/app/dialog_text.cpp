/*
 * Wraps text greedily: a word joins the current output line if it fits there with its space, and
 * starts a new line if not.
 */
#include "app/dialog_text.h"

#include "app/text_lines.h"

namespace korvane {

std::string wrapForDialog(const std::string& text, std::size_t columns) {
    std::string wrapped;
    bool firstLine = true;
    for (const std::string& line : linesOf(text)) {
        if (!firstLine) wrapped += '\n';
        firstLine = false;
        std::size_t used = 0;  // of the current output line
        for (std::string word : wordsOf(line)) {
            if (used > 0 && used + 1 + word.size() > columns) {
                wrapped += '\n';
                used = 0;
            }
            if (used > 0) {
                wrapped += ' ';
                ++used;
            }
            // Runs only with used at 0, since a word beside others has passed the test above. With
            // columns at 10, a 25-letter word gives two full lines and leaves 5 letters to begin
            // the next.
            while (word.size() > columns - used) {
                wrapped += word.substr(0, columns - used) + '\n';
                word.erase(0, columns - used);
                used = 0;
            }
            wrapped += word;
            used += word.size();
        }
    }
    return wrapped;
}

}  // namespace korvane
