// The dashboard's "LEVEL N" title on the real level scene, drawn by the real renderer under a
// sky made white all over, the brightest a sky or a cloud behind the title can be: the title
// still stands out from what is behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "hud/level_title.h"
#include "platform/render/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/window/sdl/sdl_platform.h"
#include "support/advert_run.h"
#include "support/render_fixture.h"

namespace {

// Relative luminance of an sRGB pixel, 0 (black) to 1 (white).
float luminance(const uint8_t* rgb) {
    float sum = 0;
    const float weights[3] = {0.2126f, 0.7152f, 0.0722f};
    for (int c = 0; c < 3; ++c) {
        const float v = float(rgb[c]) / 255;
        sum += weights[c] * (v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f));
    }
    return sum;
}

// The contrast of the brightest pixels of a rectangle (the white letters) against its middle
// brightness (what most of it shows: the backdrop), as (L1 + 0.05) / (L2 + 0.05).
float letterContrast(const kv::Image& frame, const kv::ui::ScreenRect& rect) {
    std::vector<float> seen;
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y)
        for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
            seen.push_back(luminance(frame.pixel(x, y)));
    std::sort(seen.begin(), seen.end());
    const float letters = seen[seen.size() * 98 / 100];
    const float backdrop = seen[seen.size() / 2];
    return (letters + 0.05f) / (backdrop + 0.05f);
}

class LevelTitleOnAWhiteSky : public ::testing::TestWithParam<int> {};

TEST_P(LevelTitleOnAWhiteSky, StandsOutFromWhatIsBehindIt) {
    kv::test::useOffscreenVideo();
    adverts::AdvertRun run;
    kv::WindowSettings unhurried;
    unhurried.capFrameRate = false;
    kv::SdlPlatform window(unhurried);
    kv::ui::UiSystem ui;
    run.game->engine().addSystem(&window);
    run.game->engine().addSystem(&ui);
    window.setUiSystem(&ui);

    run.game->store().setInt("LevelNumber", GetParam());
    run.game->loadScene("Main");
    run.game->frames(2);
    const kv::Color white{1, 1, 1, 1};
    for (const auto& object : run.game->world().objects())
        if (auto* sky = object->getComponent<kv::Environment>())
            sky->skyTop = sky->skyHorizon = sky->skyBottom = white;
    run.game->frames(1);
    const std::optional<kv::Image> frame = window.captureAll();
    run.game->engine().removeSystem(&ui);
    run.game->engine().removeSystem(&window);
    ASSERT_TRUE(frame);
    kv::test::keepRender(*frame, "level_title_" + std::to_string(GetParam()));

    const kv::ui::TextLabel& title = *run.game->world().findFirst<LevelTitle>()->label;
    EXPECT_EQ(title.text, "LEVEL " + std::to_string(GetParam()));
    const auto rect = kv::ui::screenRectOf(
        title.gameObject(), {float(window.size().width), float(window.size().height)});
    ASSERT_TRUE(rect);
    // The contrast text of any size reads at; the bare white title on white had 1 : 1.
    EXPECT_GE(letterContrast(*frame, *rect), 4.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTitleOnAWhiteSky, ::testing::Values(1, 20, 30));

}  // namespace
