#include "engine/sdl/turn.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

struct Sum {
    float alpha = 0, red = 0, green = 0, blue = 0;

    void Add(std::uint32_t pixel, float weight) {
        const float share = weight * static_cast<float>(pixel >> 24);
        alpha += share;
        red += share * static_cast<float>((pixel >> 16) & 0xff);
        green += share * static_cast<float>((pixel >> 8) & 0xff);
        blue += share * static_cast<float>(pixel & 0xff);
    }
    std::uint32_t Pixel() const {
        if (alpha < 0.5f) return 0;
        const float perAlpha = 1 / alpha;
        const auto channel = [perAlpha](float weighted) {
            return std::min(255u, static_cast<std::uint32_t>(weighted * perAlpha + 0.5f));
        };
        return (std::min(255u, static_cast<std::uint32_t>(alpha + 0.5f)) << 24) | (channel(red) << 16) |
               (channel(green) << 8) | channel(blue);
    }
};

// Between two pixels, `share` (0..256) of the way to `b`, all four channels at once.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
    const std::uint32_t keep = 256 - share;
    const std::uint32_t redBlue = (((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * share) >> 8) & 0x00ff00ffu;
    const std::uint32_t alphaGreen = (((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * share) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// The picture between texels at (u, v), texel centres at whole numbers; u and v are
// above -1 and below the picture's width and height.
std::uint32_t Sample(const ConstPixels& from, float u, float v) {
    const int x0 = static_cast<int>(u + 1) - 1, y0 = static_cast<int>(v + 1) - 1;  // floor, for u, v > -1
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < from.width && y0 + 1 < from.height) {
        const std::uint32_t* row = from.data + y0 * from.stride + x0;
        const std::uint32_t taps[4] = {row[0], row[1], row[from.stride], row[from.stride + 1]};
        if (((taps[0] | taps[1] | taps[2] | taps[3]) >> 24) == 0) return 0;
        // Inside an opaque shape the colours need no weighting: the common case, kept quick.
        if (((taps[0] & taps[1] & taps[2] & taps[3]) >> 24) == 0xff) {
            const auto across = static_cast<std::uint32_t>(fx * 256), up = static_cast<std::uint32_t>(fy * 256);
            return Mix(Mix(taps[0], taps[1], across), Mix(taps[2], taps[3], across), up);
        }
    }
    // At a see-through edge each colour counts by its alpha; past the picture's own edge
    // is transparent.
    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    Sum sum;
    for (int tap = 0; tap < 4; ++tap) {
        const int x = x0 + (tap & 1), y = y0 + (tap >> 1);
        if (x >= 0 && y >= 0 && x < from.width && y < from.height) sum.Add(from.data[y * from.stride + x], weights[tap]);
    }
    return sum.Pixel();
}

// Narrows [first, last) to the columns where start + step * column lies strictly
// between low and high.
void Within(float start, float step, float low, float high, float& first, float& last) {
    if (std::abs(step) < 1e-9f) {
        if (start <= low || start >= high) last = first;
        return;
    }
    float a = (low - start) / step, b = (high - start) / step;
    if (a > b) std::swap(a, b);
    first = std::max(first, a);
    last = std::min(last, b);
}

}  // namespace

void TurnInto(ConstPixels from, Vec2 topLeft, Vec2 across, Vec2 down, Pixels to, Vec2 origin) {
    for (int row = 0; row < to.height; ++row) std::fill_n(to.data + row * to.stride, to.width, 0u);
    const float acrossSquared = across.x * across.x + across.y * across.y;
    const float downSquared = down.x * down.x + down.y * down.y;
    if (acrossSquared <= 0 || downSquared <= 0 || from.width < 1 || from.height < 1) return;
    // Texels per screen pixel along the screen's x and y.
    const float width = static_cast<float>(from.width), height = static_cast<float>(from.height);
    const float uPerX = across.x / acrossSquared * width, uPerY = across.y / acrossSquared * width;
    const float vPerX = down.x / downSquared * height, vPerY = down.y / downSquared * height;
    for (int row = 0; row < to.height; ++row) {
        const float x = origin.x + 0.5f - topLeft.x, y = origin.y + static_cast<float>(row) + 0.5f - topLeft.y;
        const float u = x * uPerX + y * uPerY - 0.5f, v = x * vPerX + y * vPerY - 0.5f;
        // Only the columns whose samples reach the picture.
        float first = 0, last = static_cast<float>(to.width);
        Within(u, uPerX, -1, width, first, last);
        Within(v, vPerX, -1, height, first, last);
        std::uint32_t* out = to.data + row * to.stride;
        for (int column = std::max(0, static_cast<int>(std::ceil(first))); column < to.width; ++column) {
            const float c = static_cast<float>(column);
            if (c >= last) break;
            const float su = u + uPerX * c, sv = v + vPerX * c;
            if (su > -1 && sv > -1 && su < width && sv < height) out[column] = Sample(from, su, sv);
        }
    }
}

}  // namespace engine::sdl
