/*
 * Writes the text file, then shows the notice, then asks the device to open the folder; a failed
 * check returns before the notice, so no success is announced for it.
 */
#include "platform/services/sim/desktop_share.h"

#include <fstream>
#include <system_error>

#include "platform/core/log.h"

namespace kv {

namespace fs = std::filesystem;

// "shots/a.png" gives "shots/a.txt"; sharing the same picture again overwrites that file.
fs::path DesktopShare::textFileFor(const fs::path& picture) {
    fs::path text = picture;
    text.replace_extension(".txt");
    return text;
}

void DesktopShare::share(const fs::path& picture, const std::string& text,
                         const std::string& subject) {
    // With an error code, a failing lookup counts as a missing picture instead of throwing.
    std::error_code error;
    if (!fs::is_regular_file(picture, error)) {
        log(LogLevel::error, "share: the picture {} does not exist; nothing shared",
            picture.string());
        return;
    }
    const fs::path textFile = textFileFor(picture);
    {
        // The block closes the file before the player is told about it.
        std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
        out << "Subject: " << subject << "\n\n" << text << "\n";
        if (!out) {
            log(LogLevel::error, "share: cannot write {}; nothing shared", textFile.string());
            return;
        }
    }
    log(LogLevel::info, "share: {} with its text in {}", picture.string(), textFile.string());
    notice_.show("Screenshot saved: " + picture.string());
    device_.openFolder(picture.parent_path());
}

}  // namespace kv
