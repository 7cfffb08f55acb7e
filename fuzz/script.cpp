// Automation scripts through the parser that checks a whole script before it runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        korvane::parseScript(text, "fuzz.txt");
    } catch (const korvane::ScriptError&) {
        // A refused script is the parser doing its job.
    }
    return 0;
}
