#include "platform/services/sim/desktop_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/services/sim/browser_tab.h"
#include "platform/services/web_address.h"

extern char** environ;

namespace kv {
namespace {

namespace fs = std::filesystem;

// Whether `folder` is `root` or lies below it, once both are resolved (so ".." and
// links cannot lead out).
bool isInside(const fs::path& folder, const fs::path& root) {
    std::error_code error;
    const fs::path resolvedFolder = fs::weakly_canonical(folder, error);
    if (error) return false;
    const fs::path resolvedRoot = fs::weakly_canonical(root, error);
    if (error || resolvedRoot.empty()) return false;
    const auto [rootEnd, folderAt] = std::mismatch(resolvedRoot.begin(), resolvedRoot.end(),
                                                   resolvedFolder.begin(), resolvedFolder.end());
    return rootEnd == resolvedRoot.end() ||
           (std::next(rootEnd) == resolvedRoot.end() && rootEnd->empty());
}

}  // namespace

DesktopDevice::DesktopDevice(const SimDeviceSettings& settings)
    : settings_(settings), online_(settings.online) {}

bool DesktopDevice::openAddress(const std::string& address) {
    if (const auto problem = webAddressProblem(address)) {
        log(LogLevel::error, "device: refused to open \"{}\": {}", address, *problem);
        reports_->post("That link could not open: the game has no address for it");
        return false;
    }
    if (!online_) {
        log(LogLevel::info, "device: offline, {} not opened", address);
        reports_->post("No connection: the page could not open. Try again when online");
        return false;
    }
    record(address);
    if (settings_.startOpener && !startOpener(address, true)) {
        reports_->post(
            fmt::format("The page could not open: no browser opener ({})", settings_.opener));
        return false;
    }
    reports_->post("Opened in your browser");
    return true;
}

void DesktopDevice::openFolder(const fs::path& folder) {
    if (!isInside(folder, settings_.dataFolder)) {
        log(LogLevel::error,
            "device: refused to open the folder {}: it is not inside the data "
            "folder {}",
            folder.string(), settings_.dataFolder.string());
        return;
    }
    const std::string target = fs::weakly_canonical(folder).string();
    record(target);
    if (settings_.startOpener) startOpener(target, false);
}

std::vector<std::string> DesktopDevice::opened() const {
    std::lock_guard lock(openedMutex_);
    return opened_;
}

void DesktopDevice::record(const std::string& target) {
    std::lock_guard lock(openedMutex_);
    opened_.push_back(target);
}

void DesktopDevice::Reports::post(std::string text) {
    std::lock_guard lock(mutex);
    if (notice) notice->post(std::move(text));
}

void DesktopDevice::reportTo(PlayerNotice* notice) {
    std::lock_guard lock(reports_->mutex);
    reports_->notice = notice;
}

bool DesktopDevice::startOpener(const std::string& target, bool isAddress) {
#ifdef __EMSCRIPTEN__
    // In a browser: a new tab for an address; there is no file browser to show a folder in.
    return isAddress && openInNewTab(target);
#else
    // An argument vector and no shell: the target reaches the opener as one word.
    std::string program = settings_.opener;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        log(LogLevel::error, "device: cannot start {} to open {}: {}", program, target,
            std::strerror(failed));
        return false;
    }
    // The opener may outlive the call (a browser it starts can keep it alive), so a
    // thread of its own waits for it and so leaves no zombie behind. An opener that
    // ends in failure takes back the "opened" the player was told.
    std::shared_ptr<Reports> reports = isAddress ? reports_ : nullptr;
    std::thread([child, reports, program] {
        int status = 0;
        if (waitpid(child, &status, 0) != child) return;
        const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (failed && reports) reports->post("The page could not open: " + program + " failed");
    }).detach();
    return true;
#endif
}

}  // namespace kv
