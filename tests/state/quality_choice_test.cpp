// The render quality the game starts at: the renderer's level until the player chooses, then the
// choice, kept in the real saved-keys file across runs; a damaged saved value is logged and the
// renderer's level is used.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_scene.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "state/quality_choice.h"
#include "state/saved_keys.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

using ::testing::HasSubstr;

constexpr const char* llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";

// The scene's quality is shared by every test of the run: each leaves it at High as it found it.
class QualityChoiceTest : public ::testing::Test {
  protected:
    ~QualityChoiceTest() override { RenderScene::current().setQuality(RenderQuality::high); }
};

TEST(QualityForRendererTest, SoftwareRasterisersDrawAtLowAndGpusAtHigh) {
    const struct {
        const char* renderer;
        RenderQuality expected;
    } cases[] = {
        {llvmpipe, RenderQuality::low},
        {"softpipe", RenderQuality::low},
        {"Google SwiftShader", RenderQuality::low},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)",
         RenderQuality::low},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::high},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderQuality::high},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)",
         RenderQuality::high},
        {"", RenderQuality::high},
    };
    for (const auto& c : cases) EXPECT_EQ(qualityForRenderer(c.renderer), c.expected) << c.renderer;
}

TEST(QualityNamesTest, EveryLevelIsFoundByItsNameAndNothingElseIs) {
    for (RenderQuality q : {RenderQuality::low, RenderQuality::medium, RenderQuality::high})
        EXPECT_EQ(qualityNamed(qualityName(q)), q);
    for (const char* wrong : {"", "low", "HIGH", "Ultra", "Medium ", "2"})
        EXPECT_EQ(qualityNamed(wrong), std::nullopt) << wrong;
}

TEST(QualitySettingsTest, LowerLevelsDrawFewerPixelsShadowTexelsAndParticles) {
    const QualitySettings& low = qualitySettings(RenderQuality::low);
    const QualitySettings& medium = qualitySettings(RenderQuality::medium);
    const QualitySettings& high = qualitySettings(RenderQuality::high);
    EXPECT_EQ(high.renderScale, 1);
    EXPECT_LT(medium.renderScale, high.renderScale);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_GT(low.renderScale, 0);
    EXPECT_EQ(high.shadowMapSize, 1024);
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_LE(low.shadowMapSize, medium.shadowMapSize);
    EXPECT_EQ(high.particleStride, 1);
    EXPECT_GE(low.particleStride, medium.particleStride);
    EXPECT_LT(low.drawDistance, high.drawDistance);
}

TEST_F(QualityChoiceTest, WithNothingSavedTheRenderersLevelIsUsedAndNothingIsWritten) {
    MemoryStore store;
    EXPECT_EQ(korvane::startingQuality(store, llvmpipe), RenderQuality::low);
    EXPECT_EQ(korvane::startingQuality(store, "NVIDIA GeForce RTX 3060/PCIe/SSE2"),
              RenderQuality::high);
    EXPECT_EQ(korvane::startingQuality(store, ""),
              RenderQuality::high);  // headless: nothing is drawn
    EXPECT_EQ(store.getText(korvane::keys::renderQuality), "");
}

TEST_F(QualityChoiceTest, TheChoiceIsDrawnAtOnceAndKeptAcrossRunsOfTheApp) {
    test::temp::TempFolder folder;
    const auto file = folder.path() / "saved-keys.db";
    {
        auto store = SqliteStore::open(file);
        korvane::chooseQuality(*store, RenderQuality::low);
        EXPECT_EQ(RenderScene::current().quality(), RenderQuality::low);
    }
    RenderScene::current().setQuality(RenderQuality::high);  // a new run starts afresh
    auto store = SqliteStore::open(file);
    EXPECT_EQ(store->getText(korvane::keys::renderQuality), "Low");
    // The player's choice wins over the renderer's level, either way.
    EXPECT_EQ(korvane::startingQuality(*store, "NVIDIA GeForce RTX 3060/PCIe/SSE2"),
              RenderQuality::low);
    korvane::chooseQuality(*store, RenderQuality::high);
    EXPECT_EQ(korvane::startingQuality(*store, llvmpipe), RenderQuality::high);
}

TEST_F(QualityChoiceTest, ADamagedSavedValueIsLoggedAndTheRenderersLevelUsed) {
    setLogLevel(LogLevel::warn);
    for (const char* damaged : {"Ultra", "low", "2"}) {
        MemoryStore store;
        store.setText(korvane::keys::renderQuality, damaged);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(korvane::startingQuality(store, llvmpipe), RenderQuality::low) << damaged;
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(logged, HasSubstr("\"RenderQuality\""));
        EXPECT_THAT(logged, HasSubstr(std::string("\"") + damaged + "\""));
        EXPECT_THAT(logged, HasSubstr("expected \"Low\", \"Medium\" or \"High\""));
        EXPECT_EQ(store.getText(korvane::keys::renderQuality),
                  damaged);  // the player's to choose again
    }
    // A number where the text belongs reads as no text: the renderer's level, silently.
    MemoryStore store;
    store.setInt(korvane::keys::renderQuality, 2);
    EXPECT_EQ(korvane::startingQuality(store, "NVIDIA GeForce RTX 3060/PCIe/SSE2"),
              RenderQuality::high);
}

}  // namespace
}  // namespace kv
