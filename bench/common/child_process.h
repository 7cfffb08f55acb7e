// Starting a program from a benchmark and reading what it prints: the benchmarks measure the
// game and the renderer in processes of their own, so one run's memory or driver state never
// colours the next.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace kv::bench {

struct ChildOutput {
    std::string text;  // everything it wrote to its standard output
    bool ok = false;   // started, and exited with status 0
};

// Runs `args` (args[0] is the program) to its end. Its standard error goes to ours, or to
// /dev/null when `quiet`.
inline ChildOutput runForOutput(std::vector<std::string> args, bool quiet = false) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ChildOutput result;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        result.text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    result.ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

}  // namespace kv::bench
