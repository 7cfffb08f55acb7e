// The same scene and inputs give bit-identical states: the bike run is repeated
// in two fresh processes (this test binary, started again on one test) and the
// hashes of every body's final pose and velocities are compared.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/physics/bike_run.h"

extern char** environ;

namespace kv::test {
namespace {

constexpr const char* outputVariable = "KORVANE_BIKE_RUN_OUTPUT";

// Runs only inside a child process started by the test below.
TEST(PhysicsDeterminism, BikeRunInAChildProcess) {
    const char* output = std::getenv(outputVariable);
    if (!output) GTEST_SKIP() << "run by TwoProcessesGiveBitIdenticalStates";
    const BikeRunResult r = runBike(30);
    std::ofstream(output) << r.stateHash << ' ' << r.distance << ' ' << r.groundHits << '\n';
}

BikeRunResult runInChildProcess(const std::string& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(outputVariable) + "=" + output);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe",
                filter = "--gtest_filter=PhysicsDeterminism.BikeRunInAChildProcess";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
    BikeRunResult r;
    std::ifstream(output) >> r.stateHash >> r.distance >> r.groundHits;
    std::remove(output.c_str());
    return r;
}

TEST(PhysicsDeterminism, TwoProcessesGiveBitIdenticalStates) {
    const std::string base = ::testing::TempDir() + "bike_run_" + std::to_string(getpid());
    const BikeRunResult first = runInChildProcess(base + "_1");
    const BikeRunResult second = runInChildProcess(base + "_2");
    ASSERT_NE(first.stateHash, 0u) << "the first child wrote no result";
    EXPECT_EQ(first.stateHash, second.stateHash);
    EXPECT_EQ(first.groundHits, second.groundHits);
    EXPECT_GT(first.distance, 100) << "the bike rode the track";
    EXPECT_GT(first.groundHits, 500) << "its rear wheel was on the ground most of the time";
}

}  // namespace
}  // namespace kv::test
