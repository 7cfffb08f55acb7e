// The row of rating stars shared by the menu's and the level's rate-us prompts:
// tapping star n lights stars 1 to n in the platform's yellow and gives the rest
// the unlit colour (the colour the prompt's stand-in button has at that moment).
// A star's colour is that of its image: the star's own, or its first child's.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace korvane::rating {

inline constexpr kv::Color litColour{1, 0.92156863f, 0.015686275f, 1};
inline constexpr int starsThatRate = 4;  // from here on the prompt offers the store page

// The colour of `dummy`'s image: what an unlit star looks like.
kv::Color unlitColour(kv::GameObject& dummy);
// Stars 1 to `lit` get the lit colour and swell (their tween, if any, restarts); the rest unlit.
void showStars(const std::vector<kv::Ref<kv::GameObject>>& stars, int lit, kv::Color unlit);
// A tap on star `star`: the stars up to it lit, then the rate button for four stars
// or more and the thank-you button for fewer, the other one hidden.
void answerStarTap(const std::vector<kv::Ref<kv::GameObject>>& stars, int star,
                   kv::GameObject& dummy, kv::GameObject& rateBtn, kv::GameObject& thankuBtn);

}  // namespace korvane::rating
