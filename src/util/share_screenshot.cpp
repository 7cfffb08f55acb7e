/*
 * Turns a request for a screenshot into a PNG on disk and a call to the share action.
 * shareScreenshot starts the captureScreenshot routine, which waits for the end of the frame and
 * then runs saveAndShare; that picks the rectangle, names the file, writes it and shares it.
 * isProcessing is raised while the routine works and turns further requests away. A step that
 * fails ends saveAndShare before the later ones, so the share action is reached only once the PNG
 * is written.
 */
#include "util/share_screenshot.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/scene/reflection.h"
#include "platform/services/device.h"
#include "platform/services/share.h"
#include "platform/window/picture.h"

std::string Sharescreenshot::storePage;

KV_TYPE(Sharescreenshot) {
    t.field("isProcessing", &Sharescreenshot::isProcessing);
    t.field("startX", &Sharescreenshot::startX);
    t.field("startY", &Sharescreenshot::startY);
    t.field("valueX", &Sharescreenshot::valueX);
    t.field("valueY", &Sharescreenshot::valueY);
    t.op("shareScreenshot", &Sharescreenshot::shareScreenshot);
}

void Sharescreenshot::shareScreenshot() {
    if (isProcessing) return;
    startRoutine(captureScreenshot());
}

kv::Routine Sharescreenshot::captureScreenshot() {
    isProcessing = true;
    co_await kv::endOfFrame();
    saveAndShare();
    // The early returns of saveAndShare lead here too, so a failed capture does not block the next
    // request.
    isProcessing = false;
}

// Integer arithmetic truncating toward zero, as the sizes are given in ten-thousandths.
kv::PixelRect Sharescreenshot::captureRect(kv::Resolution size) const {
    // On a 1920 x 1080 screen a startX of 0.25 gives a left edge of 480, and a valueX of 5000 a
    // width of 1920 * 5000 / 10000 = 960. The division comes last: 5000 / 10000 on its own would
    // be 0.
    return {static_cast<int>(startX * static_cast<float>(size.width)),
            static_cast<int>(startY * static_cast<float>(size.height)), size.width * valueX / 10000,
            valueY * size.height / 10000};
}

std::string Sharescreenshot::fileName(const std::tm& localTime) {
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: year 124, month 2, day 5 at
    // 09:07:03 gives "2024-03-05-090703.png".
    return fmt::format("{:04}-{:02}-{:02}-{:02}{:02}{:02}.png", localTime.tm_year + 1900,
                       localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                       localTime.tm_sec);
}

std::string Sharescreenshot::shareText() {
    return "I challenge you to come and beat my highscore in this\nKorvane\n" + storePage;
}

// Screenshots have a folder of their own, so a capture never lands on a game file.
void Sharescreenshot::saveAndShare() {
    if (!kv::hasScreen()) {
        kv::log(kv::LogLevel::warn, "Sharescreenshot: no screen to capture; no screenshot saved");
        return;
    }
    const std::optional<kv::Image> image = kv::screen().capture(captureRect(kv::screen().size()));
    if (!image) {
        kv::log(kv::LogLevel::warn,
                "Sharescreenshot: the screen cannot capture; no screenshot saved");
        return;
    }
    const std::filesystem::path dataFolder = kv::device().dataFolder();
    if (dataFolder.empty()) {
        kv::log(kv::LogLevel::warn,
                "Sharescreenshot: the device has no data folder; no screenshot saved");
        return;
    }
    const std::filesystem::path folder = dataFolder / "screenshots";
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        kv::log(kv::LogLevel::error, "Sharescreenshot: cannot make the folder {}: {}",
                folder.string(), error.message());
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);
    // Every capture is a new file: a second one within the same second gets "-2", "-3"...
    const std::string name = fileName(localTime);
    std::filesystem::path file = folder / name;
    // The four characters cut off are ".png", so the number goes before the extension:
    // "2024-03-05-090703-2.png".
    for (int copy = 2; std::filesystem::exists(file); ++copy)
        file = folder / fmt::format("{}-{}.png", name.substr(0, name.size() - 4), copy);
    if (!kv::writePng(*image, file.string())) return;
    kv::share().share(file, shareText(), subject);
}
