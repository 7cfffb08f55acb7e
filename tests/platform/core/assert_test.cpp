/*
 * Checks that KV_ASSERT builds its message only when the condition fails, that a failure reports
 * the condition, place and message and then ends the process, and that the engine uses it to
 * refuse a system added twice. The tests that expect a death are skipped where assertsChecked is
 * false.
 */
#include "platform/core/assert.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine_system.h"
#include "platform/engine/engine.h"

namespace kv {
namespace {

TEST(KvAssert, AKeptInvariantBuildsNoMessage) {
    int messagesBuilt = 0;
    const auto message = [&] {
        ++messagesBuilt;
        return std::string("never shown");
    };
    KV_ASSERT(messagesBuilt == 0, "{}", message());
    EXPECT_EQ(messagesBuilt, 0);
}

TEST(KvAssert, ABrokenInvariantNamesItsConditionPlaceAndMessageThenAborts) {
    if (!assertsChecked) GTEST_SKIP() << "release builds leave the checks out";
    // The threadsafe style runs the test binary afresh for the dying child, instead of continuing
    // from a fork that may lack the parent's other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int wheels = 3;
    EXPECT_DEATH(KV_ASSERT(wheels == 2, "a bike with {} wheels", wheels),
                 "engine invariant broken: wheels == 2 \\([^)]*assert_test\\.cpp:[0-9]+\\): "
                 "a bike with 3 wheels");
}

TEST(KvAssert, TheEngineChecksItsOwnInvariants) {
    if (!assertsChecked) GTEST_SKIP() << "release builds leave the checks out";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
            EngineSystem system;
            engine.addSystem(&system);
            engine.addSystem(&system);
        },
        "engine invariant broken: .*a system added to the engine twice");
}

}  // namespace
}  // namespace kv
