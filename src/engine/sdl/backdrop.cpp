#include "engine/sdl/backdrop.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Copies needed on one side: enough to reach `room` pixels past the image.
int CopiesFor(float room, float tile) { return room > 0.5f && tile > 0 ? static_cast<int>(std::ceil(room / tile)) : 0; }

}  // namespace

void AddBackdropCopies(const DrawItem& image, const Viewport& viewport, DrawList& list) {
    const Rect& area = image.area;
    const Vec2 low = image.toPixels.Apply({area.x, area.y});
    const Vec2 high = image.toPixels.Apply({area.x + area.width, area.y + area.height});
    const float left = std::min(low.x, high.x), right = std::max(low.x, high.x);
    const float top = std::min(low.y, high.y), bottom = std::max(low.y, high.y);
    const float tileWidth = right - left, tileHeight = bottom - top;
    // Only along a side the image spans the whole screen: the bar under the buttons runs on
    // across a wide window, never up a tall one.
    const Vec2 screenEnd{viewport.offset.x + viewport.logical.x * viewport.scale,
                         viewport.offset.y + viewport.logical.y * viewport.scale};
    const bool across = viewport.offset.x > 0.5f && left <= viewport.offset.x + 1 && right >= screenEnd.x - 1;
    const bool upAndDown = viewport.offset.y > 0.5f && top <= viewport.offset.y + 1 && bottom >= screenEnd.y - 1;
    const int before = across ? CopiesFor(left, tileWidth) : 0;
    const int after = across ? CopiesFor(viewport.pixels.x - right, tileWidth) : 0;
    const int above = upAndDown ? CopiesFor(top, tileHeight) : 0;
    const int below = upAndDown ? CopiesFor(viewport.pixels.y - bottom, tileHeight) : 0;
    if (before + after + above + below == 0) return;

    const PixelRect window{0, 0, static_cast<int>(viewport.pixels.x), static_cast<int>(viewport.pixels.y)};
    const float centreX = area.x + area.width / 2, centreY = area.y + area.height / 2;
    // Rows and columns count in the image's own frame, where y is up: a copy `column`
    // images across and `row` images up, mirrored in each odd step.
    const bool yDown = image.toPixels.d < 0;
    // Each copy reaches a pixel past its place on every side where it meets another: the
    // images are seldom a whole number of pixels wide, and a renderer rounding each one's
    // edges on its own would leave a line of the bars between them. Mirrored, the pixels
    // on either side of a seam are the same, so the overlap never shows.
    const float padX = across ? 1 / std::hypot(image.toPixels.a, image.toPixels.b) : 0;
    const float padY = upAndDown ? 1 / std::hypot(image.toPixels.c, image.toPixels.d) : 0;
    const Rect padded{area.x - padX, area.y - padY, area.width + 2 * padX, area.height + 2 * padY};
    for (int column = -before; column <= after; ++column) {
        for (int row = yDown ? -below : -above; row <= (yDown ? above : below); ++row) {
            if (column == 0 && row == 0) continue;
            const float flipX = column % 2 != 0 ? -1.0f : 1.0f, flipY = row % 2 != 0 ? -1.0f : 1.0f;
            // About the image's centre: mirror, then move by whole images.
            const Affine2D local{flipX,
                                 0,
                                 0,
                                 flipY,
                                 centreX * (1 - flipX) + static_cast<float>(column) * area.width,
                                 centreY * (1 - flipY) + static_cast<float>(row) * area.height};
            DrawItem copy = image;
            copy.toPixels = image.toPixels.Then(local);
            copy.area = padded;
            copy.clip = window;
            list.push_back(std::move(copy));
        }
    }
}

}  // namespace engine::sdl
