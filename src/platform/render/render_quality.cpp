#include "platform/render/render_quality.h"

#include <array>

namespace kv {

namespace {

// By measurement of the first level at 1280 x 720 on two cores of a software rasteriser
// (CPU a frame: High 52 ms, Medium 31 ms, Low 21 ms, of which the stretch over the window
// takes 7 and the interface 4).
constexpr std::array<QualitySettings, 3> table{{
    {.renderScale = 0.5f, .shadowMapSize = 0, .particleStride = 4, .drawDistance = 150},
    {.renderScale = 0.7f, .shadowMapSize = 512, .particleStride = 2, .drawDistance = 1e30f},
    {.renderScale = 1, .shadowMapSize = 1024, .particleStride = 1, .drawDistance = 1e30f},
}};

constexpr std::array<std::string_view, 3> names{"Low", "Medium", "High"};

}  // namespace

const QualitySettings& qualitySettings(RenderQuality quality) {
    return table[size_t(quality)];
}

std::string_view qualityName(RenderQuality quality) {
    return names[size_t(quality)];
}

std::optional<RenderQuality> qualityNamed(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return RenderQuality(i);
    return std::nullopt;
}

RenderQuality qualityForRenderer(std::string_view glRenderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (glRenderer.find(software) != std::string_view::npos) return RenderQuality::low;
    return RenderQuality::high;
}

}  // namespace kv
