#include "engine/sdl/turn.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::sdl {
namespace {

// A quarter turn clockwise lands every texel on one pixel, unchanged.
TEST(TurnTest, AQuarterTurnMovesEveryTexelWhole) {
    const std::vector<std::uint32_t> picture{0xff000001, 0xff000002, 0xff000003, 0xff000004,   // top row
                                             0xff000005, 0xff000006, 0xff000007, 0xff000008};  // bottom row
    std::vector<std::uint32_t> turned(2 * 4, 0xdeadbeef);
    // The picture's top edge runs down the screen's right-hand column.
    TurnInto({picture.data(), 4, 2, 4}, {2, 0}, {0, 4}, {-2, 0}, {turned.data(), 2, 4, 2}, {0, 0});
    EXPECT_EQ(turned, (std::vector<std::uint32_t>{0xff000005, 0xff000001,  //
                                                  0xff000006, 0xff000002,  //
                                                  0xff000007, 0xff000003,  //
                                                  0xff000008, 0xff000004}));
}

// A white square on a transparent ground, turned a little: the edge pixels are partly
// see-through but still white, never the grey of the transparent black around it.
TEST(TurnTest, TurnedEdgesKeepTheirColour) {
    constexpr int Size = 16;
    std::vector<std::uint32_t> picture(Size * Size, 0);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) picture[y * Size + x] = 0xffffffff;
    std::vector<std::uint32_t> turned(24 * 24, 0xdeadbeef);
    const float angle = 0.5f;  // radians
    const Vec2 across{Size * std::cos(angle), Size * std::sin(angle)};
    const Vec2 down{-Size * std::sin(angle), Size * std::cos(angle)};
    TurnInto({picture.data(), Size, Size, Size}, {12, 2}, across, down, {turned.data(), 24, 24, 24}, {0, 0});
    int partial = 0, opaque = 0;
    for (const std::uint32_t pixel : turned) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0) {
            EXPECT_EQ(pixel, 0u) << "nothing is left of what was there";
            continue;
        }
        EXPECT_EQ(pixel & 0xffffff, 0xffffffu) << std::hex << pixel;
        (alpha == 0xff ? opaque : partial) += 1;
    }
    EXPECT_GT(opaque, 30);
    EXPECT_GT(partial, 10);
}

}  // namespace
}  // namespace engine::sdl
