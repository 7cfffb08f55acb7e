/*
 * Copies part of the window's back buffer into an image, dropping alpha and turning the rows over.
 */
#include "platform/render/gl/frame_capture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace kv::gl {

Image readBackBuffer(Resolution frame, const PixelRect& rect) {
    const int x0 = std::clamp(rect.x, 0, frame.width), y0 = std::clamp(rect.y, 0, frame.height);
    // Clamping both edges separately trims a partly visible rectangle: x = -10 with width 30 keeps
    // 0 to 20. One wholly outside shrinks to nothing, and the empty image is returned without a GL
    // call.
    const int x1 = std::clamp(rect.x + rect.width, 0, frame.width);
    const int y1 = std::clamp(rect.y + rect.height, 0, frame.height);
    Image image(x1 - x0, y1 - y0);
    if (image.width == 0 || image.height == 0) return image;
    std::vector<uint8_t> rgba(size_t(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; the image's run top-down.
    for (int y = 0; y < image.height; ++y) {
        // With 3 rows, image row 0 comes from GL row 2.
        const uint8_t* src = &rgba[size_t(image.height - 1 - y) * image.width * 4];
        uint8_t* dst = &image.rgb[size_t(y) * image.width * 3];
        for (int x = 0; x < image.width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return image;
}

}  // namespace kv::gl
