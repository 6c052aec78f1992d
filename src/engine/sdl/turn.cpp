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

// Texel positions in 16.16 fixed point: whole texels above, the fraction below.
constexpr int FixedOne = 1 << 16;

// The picture between texels at (u, v), texel centres at whole numbers, both in 16.16
// fixed point, above -1 and below the picture's width and height.
std::uint32_t Sample(const ConstPixels& from, int u, int v) {
    const int x0 = u >> 16, y0 = v >> 16;  // a floor, negative ones too
    const auto across = static_cast<std::uint32_t>((u >> 8) & 0xff), up = static_cast<std::uint32_t>((v >> 8) & 0xff);
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < from.width && y0 + 1 < from.height) {
        const std::uint32_t* row = from.data + y0 * from.stride + x0;
        const std::uint32_t taps[4] = {row[0], row[1], row[from.stride], row[from.stride + 1]};
        if (((taps[0] | taps[1] | taps[2] | taps[3]) >> 24) == 0) return 0;
        // Inside an opaque shape the colours need no weighting: the common case, kept quick.
        if (((taps[0] & taps[1] & taps[2] & taps[3]) >> 24) == 0xff)
            return Mix(Mix(taps[0], taps[1], across), Mix(taps[2], taps[3], across), up);
    }
    // At a see-through edge each colour counts by its alpha; past the picture's own edge
    // is transparent.
    const float fx = static_cast<float>(across) / 256, fy = static_cast<float>(up) / 256;
    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    Sum sum;
    for (int tap = 0; tap < 4; ++tap) {
        const int x = x0 + (tap & 1), y = y0 + (tap >> 1);
        if (x >= 0 && y >= 0 && x < from.width && y < from.height)
            sum.Add(from.data[y * from.stride + x], weights[tap]);
    }
    return sum.Pixel();
}

int Fixed(float value) { return static_cast<int>(std::lround(value * FixedOne)); }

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
        const int begin = std::max(0, static_cast<int>(std::ceil(first)));
        const int end = std::min(to.width, static_cast<int>(std::ceil(last)));
        if (begin >= end) continue;
        const int uStep = Fixed(uPerX), vStep = Fixed(vPerX);
        int su = Fixed(u + uPerX * static_cast<float>(begin)), sv = Fixed(v + vPerX * static_cast<float>(begin));
        const int uEnd = from.width * FixedOne, vEnd = from.height * FixedOne;
        for (int column = begin; column < end; ++column, su += uStep, sv += vStep)
            if (su > -FixedOne && sv > -FixedOne && su < uEnd && sv < vEnd) out[column] = Sample(from, su, sv);
    }
}

}  // namespace engine::sdl
