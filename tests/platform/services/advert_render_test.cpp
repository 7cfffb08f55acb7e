// Each simulated advert drawn for real with the off-screen video driver over a
// game frame. The pictures are kept in the test's temporary folder
// (korvane-adverts/<kind>.png) to look at by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>

#include "platform/services/services_fixture.h"
#include "platform/services/sim/advert_overlay.h"
#include "platform/services/sim/sim_ad_network.h"
#include "platform/services/sim/sim_video_ads.h"
#include "support/render_fixture.h"

namespace kv::test {
namespace {

struct Region {
    int x, y, width, height;
};

// How many different colours a region holds: a drawn advert has panels, tags and text.
size_t coloursIn(const Image& image, const Region& r) {
    std::set<uint32_t> colours;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    return colours.size();
}

// Mean difference per channel between two pictures over a region, 0..255.
float differenceIn(const Image& a, const Image& b, const Region& r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]);
    return float(sum / (3.0 * r.width * r.height));
}

std::string keepAdvertPicture(const Image& image, AdvertKind kind) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "korvane-adverts";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (std::string(advertKindName(kind)) + ".png")).string();
    EXPECT_TRUE(writePng(image, path));
    std::cout << "advert picture: " << path << "\n";
    keepRender(image, "advert-" + std::string(advertKindName(kind)));
    return path;
}

TEST(AdvertRender, EveryAdvertKindIsDrawnOverTheGame) {
    SimAdvertSettings settings = quickAdverts();
    settings.videoSeconds = 4;
    SimAdNetwork network(settings);
    SimVideoAds videos(settings);
    RenderFixture f("basics.json");
    AdvertOverlay overlay(network, videos);
    f.engine.addSystem(&overlay);
    network.initialize("app");
    videos.initialize("game", true);
    const Image game = f.frame();

    auto expectDrawn = [&](AdvertKind kind, const Region& where) {
        ASSERT_TRUE(waitFor([&] { return overlay.onScreen() == std::vector<AdvertKind>{kind}; },
                            [&] { f.frame(); }))
            << advertKindName(kind);
        const Image shot = f.frame();  // up since the last frame's end at the latest
        keepAdvertPicture(shot, kind);
        EXPECT_GT(differenceIn(shot, game, where), 20) << advertKindName(kind);
        EXPECT_GT(coloursIn(shot, where), 8u) << advertKindName(kind) << ": panels and text";
    };

    auto small = network.createBanner("unit", AdSize::standardBanner(), AdPosition::bottom);
    small->load({});
    expectDrawn(AdvertKind::smallBanner, {480, 670, 320, 50});
    small->hide();

    auto large = network.createBanner("unit", AdSize::mediumRectangle(), AdPosition::center);
    large->load({});
    expectDrawn(AdvertKind::largeBanner, {490, 235, 300, 250});
    large->hide();

    auto interstitial = network.createInterstitial("unit");
    interstitial->load({});
    ASSERT_TRUE(waitFor([&] { return interstitial->isLoaded(); }));
    interstitial->show();
    expectDrawn(AdvertKind::interstitial, {0, 0, 1280, 720});
    for (int i = 0; i < 30; ++i) f.frame();
    ASSERT_TRUE(overlay.closeAdvert());

    videos.show("video");
    for (int i = 0; i < 120; ++i) f.frame();  // half way: the progress bar is half full
    expectDrawn(AdvertKind::video, {0, 0, 1280, 720});
    f.engine.removeSystem(&overlay);
}

}  // namespace
}  // namespace kv::test
