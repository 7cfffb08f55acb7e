/*
 * Recolours the whole row at each tap and then picks the answer button, so no earlier tap has to
 * be remembered.
 */
#include "menu/rate_stars.h"

#include <cstddef>

#include "platform/ui/image.h"
#include "platform/ui/tween.h"

namespace korvane::rating {

kv::Color unlitColour(kv::GameObject& dummy) {
    return dummy.getComponent<kv::ui::Image>()->color;
}

void showStars(const std::vector<kv::Ref<kv::GameObject>>& stars, int lit, kv::Color unlit) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        kv::GameObject& star = *stars[i];
        // Indices start at 0 and stars at 1: lit = 3 turns on indices 0 to 2, and lit = 0 none.
        const bool on = static_cast<int>(i) < lit;
        star.getComponentInChildren<kv::ui::Image>()->color = on ? litColour : unlit;
        if (auto* pop = star.getComponent<kv::ui::Tween>(); pop && on) pop->restart();
    }
}

void answerStarTap(const std::vector<kv::Ref<kv::GameObject>>& stars, int star,
                   kv::GameObject& dummy, kv::GameObject& rateBtn, kv::GameObject& thankuBtn) {
    showStars(stars, star, unlitColour(dummy));
    // Star 4 gives the rate button, star 3 the thank-you.
    const bool rates = star >= starsThatRate;
    rateBtn.setActive(rates);
    thankuBtn.setActive(!rates);
}

}  // namespace korvane::rating
