// How much of the machine the world's drawing may use. High is the full look; Medium and
// Low draw the same world cheaper (fewer pixels, smaller or no shadows, fewer particles,
// nothing far away), for machines that draw in software. The user interface is drawn the same
// at every level.
#pragma once

#include <optional>
#include <string_view>

namespace kv {

enum class RenderQuality { low, medium, high };

struct QualitySettings {
    // The world is drawn at this share of the window's width and height, then stretched to
    // it (the interface stays at the window's own pixels).
    float renderScale = 1;
    int shadowMapSize = 1024;  // texels along a side; 0: no shadows
    // Every n-th particle is drawn, n times the size in area, so a puff covers the same.
    int particleStride = 1;
    // Renderers wholly farther than this from the camera are left out (deep in the fog,
    // where they add little but pixels to shade).
    float drawDistance = 1e30f;
};

const QualitySettings& qualitySettings(RenderQuality quality);

// "Low", "Medium", "High": the names a saved choice is kept under.
std::string_view qualityName(RenderQuality quality);
std::optional<RenderQuality> qualityNamed(std::string_view name);

// The level a renderer gets before the player chooses: software rasterisers (the GL
// renderer string names one) draw at Low, the one level that keeps their frames ahead of
// the cap on two cores; anything else draws at High.
RenderQuality qualityForRenderer(std::string_view glRenderer);

}  // namespace kv
