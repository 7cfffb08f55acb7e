// A program a test starts through the shell, as a player would from a terminal: what it wrote to
// the pipe (its standard output, and its errors too when the command sends them there with 2>&1)
// and how it ended.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kv::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when a signal ended it
    std::string output;
};

inline ProgramRun runCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace kv::test
