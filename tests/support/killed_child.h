// A game process killed mid-run, for the tests that prove nothing written is lost:
// `work` runs in a forked child and ends it with killThisProcess() while what it
// wrote through is still open: no destructors, no exit handlers, as a player's
// game killed by the system.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kv::test {

[[noreturn]] inline void killThisProcess() {
    raise(SIGKILL);
    _exit(2);
}

// Fails the test if the child returned or threw before its kill.
inline void runInAKilledChild(const std::function<void()>& work) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not get as far as its kill";
}

}  // namespace kv::test
