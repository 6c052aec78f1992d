/*
 * Computes one uniform scale and a centring offset from three sizes, then uses them to map pointer
 * positions in and scene coordinates out.
 */
#include "engine/sdl/viewport.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Viewport Viewport::Fit(Vec2 logical, Vec2 window, Vec2 pixels) {
    Viewport fitted;
    fitted.logical = logical;
    fitted.window = window;
    fitted.pixels = pixels;
    // The smaller ratio wins so that neither side overflows: 540x960 into 1080x2400 gives min(2,
    // 2.5) = 2, leaving bars of 240 pixels above and below.
    fitted.scale = std::min(pixels.x / logical.x, pixels.y / logical.y);
    // Whole-pixel bars keep the edges of the picture crisp.
    fitted.offset = {std::round((pixels.x - logical.x * fitted.scale) / 2),
                     std::round((pixels.y - logical.y * fitted.scale) / 2)};
    return fitted;
}

Vec2 Viewport::WindowToScreen(Vec2 windowPoint) const {
    const float pixelX = windowPoint.x * pixels.x / window.x;
    const float pixelY = windowPoint.y * pixels.y / window.y;
    return {(pixelX - offset.x) / scale, logical.y - (pixelY - offset.y) / scale};
}

Affine2D Viewport::SceneToPixels() const {
    return {scale, 0, 0, -scale, offset.x + logical.x / 2 * scale, offset.y + logical.y / 2 * scale};
}

}  // namespace engine::sdl
