// The same scene and inputs give bit-identical states: the bike run is repeated
// in two fresh processes (the korvane_bike_run program) and the hashes of every
// body's final pose and velocities are compared.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "platform/physics/bike_run.h"

extern char** environ;

namespace kv::test {
namespace {

BikeRunResult runInChildProcess(std::string output) {
    std::string program = KORVANE_BIKE_RUN;
    char* argv[] = {program.data(), output.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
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
