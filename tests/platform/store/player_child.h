// The store as a player's game holds it: file permissions bind a player, but not root, whom the
// tests may run as. `work` runs in a forked child, which takes a player's ids (nobody's) when the
// test runs as root, after `folder` and everything in it are given to that player.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace kv::test {

struct ChildResult {
    int status = -1;  // what `work` returned, or -1 when the child did not end by itself
    std::string log;  // what the child wrote to stderr
};

inline ChildResult runAsAPlayer(const std::filesystem::path& folder,
                                const std::function<int()>& work) {
    constexpr uid_t playerUid = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        ::chown(folder.c_str(), playerUid, playerUid);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ::lchown(entry.path().c_str(), playerUid, playerUid);
    }
    const std::filesystem::path logFile = folder / "child.log";
    const pid_t child = fork();
    if (child == 0) {
        if (root && (::setgid(playerUid) != 0 || ::setuid(playerUid) != 0)) _exit(100);
        if (!std::freopen(logFile.c_str(), "w", stderr)) _exit(101);
        int status = 102;
        try {
            status = work();
        } catch (...) {
        }
        std::fflush(stderr);
        _exit(status);
    }
    ChildResult result;
    int raw = 0;
    if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    std::ifstream log(logFile);
    result.log.assign(std::istreambuf_iterator<char>(log), {});
    std::filesystem::remove(logFile);
    return result;
}

}  // namespace kv::test
