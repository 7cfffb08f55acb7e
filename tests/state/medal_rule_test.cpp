// The medal rule: gold a little slower than the level's kept ride, silver with room to learn, a
// finish bronze; and the medal to ride for next.
#include <gtest/gtest.h>

#include "state/medal_rule.h"

namespace {

using korvane::Medal;

// The expected times pin the two margins: gold is 1.1 times the kept ride and silver 1.35 times,
// so 20 s gives 22 s and 27 s.
TEST(MedalRule, GoldIsALittleSlowerThanTheKeptRideAndSilverSlowerStill) {
    const korvane::MedalTimes times = korvane::medalTimesOf(20.0);
    EXPECT_DOUBLE_EQ(times.gold, 22.0);
    EXPECT_DOUBLE_EQ(times.silver, 27.0);
    EXPECT_GT(times.gold, 20.0) << "the kept ride itself earns gold";
}

TEST(MedalRule, TimesAreRoundedUpToATenth) {
    // Gold tells rounding up from rounding to nearest: 21.318 would go to 21.3 by nearest, while
    // 26.163 gives 26.2 either way.
    const korvane::MedalTimes times = korvane::medalTimesOf(19.38);  // 21.318 and 26.163
    EXPECT_DOUBLE_EQ(times.gold, 21.4);
    EXPECT_DOUBLE_EQ(times.silver, 26.2);
}

TEST(MedalRule, AFinishWithinATimeEarnsItsMedal) {
    // Silver comes first in the braces, then gold.
    const korvane::MedalTimes times{30.0, 24.0};
    EXPECT_EQ(korvane::medalFor(20.0, times), Medal::gold);
    EXPECT_EQ(korvane::medalFor(24.0, times), Medal::gold) << "the time itself is within";
    EXPECT_EQ(korvane::medalFor(24.01, times), Medal::silver);
    EXPECT_EQ(korvane::medalFor(30.0, times), Medal::silver);
    EXPECT_EQ(korvane::medalFor(30.01, times), Medal::bronze);
    EXPECT_EQ(korvane::medalFor(500.0, times), Medal::bronze) << "any finish";
}

TEST(MedalRule, TheNextMedalAndItsTime) {
    const korvane::MedalTimes times{30.0, 24.0};
    EXPECT_EQ(korvane::nextMedal(Medal::bronze), Medal::silver);
    EXPECT_EQ(korvane::nextMedal(Medal::silver), Medal::gold);
    EXPECT_EQ(korvane::nextMedal(Medal::gold), std::nullopt);
    EXPECT_EQ(korvane::timeFor(Medal::silver, times), 30.0);
    EXPECT_EQ(korvane::timeFor(Medal::gold, times), 24.0);
    // Bronze has no time to beat because any finish earns it.
    EXPECT_EQ(korvane::timeFor(Medal::bronze, times), std::nullopt);
}

TEST(MedalRule, NamesAndKeysReadBack) {
    // Medal::none is in the round trip too, so its key has to read back as a medal and not as
    // nullopt.
    for (const Medal medal : {Medal::none, Medal::bronze, Medal::silver, Medal::gold})
        EXPECT_EQ(korvane::medalOfKey(korvane::medalKey(medal)), medal);
    EXPECT_EQ(korvane::medalName(Medal::gold), "GOLD");
    EXPECT_EQ(korvane::medalName(Medal::none), "");
    // Text that is no key gives nullopt, which keeps it apart from Medal::none.
    EXPECT_EQ(korvane::medalOfKey("Gold"), std::nullopt);
}

}  // namespace
