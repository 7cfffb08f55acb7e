// The flip rule on sequences of body angles, one angle per frame tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/flip_rule.h"

namespace {

// The name becomes the gtest suffix, so it holds letters and digits only; the angles are degrees
// from 0 to 360.
struct FlipCase {
    std::string name;
    std::vector<float> angles;
    std::vector<korvane::FlipKind> paid;  // every payout, in order
    // True when the band was entered and no exit has followed.
    bool armedAtEnd;
};

// Ticks that pay nothing are dropped. The rule is taken by reference so the caller can still read
// `armed` afterwards.
std::vector<korvane::FlipKind> run(korvane::FlipRule& rule, const std::vector<float>& angles) {
    std::vector<korvane::FlipKind> paid;
    for (float z : angles)
        if (korvane::FlipKind kind = rule.advance(z); kind != korvane::FlipKind::none)
            paid.push_back(kind);
    return paid;
}

class FlipRuleTest : public ::testing::TestWithParam<FlipCase> {};

TEST_P(FlipRuleTest, PaysWhatTheAnglesEarn) {
    korvane::FlipRule rule;
    EXPECT_EQ(run(rule, GetParam().angles), GetParam().paid);
    EXPECT_EQ(rule.armed, GetParam().armedAtEnd);
}

const korvane::FlipKind back = korvane::FlipKind::back, front = korvane::FlipKind::front;

// An angle strictly between 210 and 220 arms the rule; then the first exit reached pays and
// disarms it, past 320 as a back flip, below 30 as a front flip. The exit decides the kind, not
// the direction of turning. In the last case 215 arms, 330 pays, 100 does nothing, 215 arms again
// and 321 pays again.
INSTANTIATE_TEST_SUITE_P(
    Angles, FlipRuleTest,
    ::testing::Values(
        FlipCase{"NoseUpThroughTheBandThenPast320IsABackFlip", {0, 90, 215, 330}, {back}, false},
        FlipCase{"ContinuingPast360PaysNothingMore", {0, 90, 215, 330, 359, 10}, {back}, false},
        FlipCase{"NoseDownThroughTheBandThenBelow30IsAFrontFlip",
                 {0, 359, 330, 215, 100, 20},
                 {front},
                 false},
        FlipCase{"PassingTheExitsBeforeArmingPaysNothing", {359, 330, 25, 5}, {}, false},
        FlipCase{"CrossingTheBandBetweenTwoTicksArmsNothing", {180, 230, 330, 20}, {}, false},
        FlipCase{"TheBandEdgesThemselvesDoNotArm", {210, 220, 330, 10}, {}, false},
        FlipCase{
            "NoseUpToTheBandAndBackBelow30IsAFrontFlip", {0, 100, 215, 100, 25}, {front}, false},
        FlipCase{
            "NoseDownToTheBandAndBackPast320IsABackFlip", {0, 300, 215, 300, 325}, {back}, false},
        FlipCase{"AnArmedFlipStaysArmedAnyLength",
                 {215, 200, 100, 180, 250, 300, 40, 60, 120},
                 {},
                 true},
        FlipCase{"TwoBackFlipsInARowPayTwice", {215, 330, 100, 215, 321}, {back, back}, false}),
    [](const ::testing::TestParamInfo<FlipCase>& info) { return info.param.name; });

}  // namespace
