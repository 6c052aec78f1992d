/*
 * Checks the mirrored copies of the background that fill the room a window leaves around the 540
 * by 960 screen. Each test fits a viewport, places an image in scene units and passes both to
 * AddBackdropCopies, which appends to a list. Covers turns the items into pixel spans, so the
 * checks compare edges and flips.
 */
#include "engine/sdl/backdrop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::sdl {
namespace {

// An image placed over `area` of the scene (units from the screen's centre, y up).
DrawItem SceneImage(const Viewport& viewport, Rect area) {
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.content = "background";
    item.toPixels = viewport.SceneToPixels();
    item.area = area;
    return item;
}

constexpr Rect WholeScreen{-270, -480, 540, 960};

struct Span {
    float left, right, top, bottom;
    bool mirroredAcross, mirroredUp;
};

// Maps two opposite corners, a from the scene's lower left and b from its upper right. Pixel y
// grows downwards, so an unflipped item has a.x < b.x and a.y > b.y; either order reversed means a
// mirror.
Span Covers(const DrawItem& item) {
    const Vec2 a = item.toPixels.Apply({item.area.x, item.area.y});
    const Vec2 b = item.toPixels.Apply({item.area.x + item.area.width, item.area.y + item.area.height});
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), a.x > b.x, a.y < b.y};
}

TEST(BackdropTest, AWideWindowIsCoveredEdgeToEdgeByMirroredCopiesWithoutASeam) {
    // The height sets the scale, 720 / 960 = 0.75, so the screen is 405 pixels wide and leaves
    // 757.5 on each side, more than one copy can cover.
    const Viewport viewport = Viewport::Fit({540, 960}, {1920, 720}, {1920, 720});
    const DrawItem background = SceneImage(viewport, WholeScreen);
    DrawList copies;
    AddBackdropCopies(background, viewport, copies);
    ASSERT_FALSE(copies.empty());

    std::vector<Span> spans{Covers(background)};
    for (const DrawItem& copy : copies) {
        spans.push_back(Covers(copy));
        EXPECT_EQ(copy.content, "background");
        EXPECT_EQ(copy.clip, (PixelRect{0, 0, 1920, 720})) << "drawn over the spare sides";
    }
    // Sorted by left edge, so the checks on neighbours don't depend on the order in which copies
    // were added.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    EXPECT_LE(spans.front().left, 0);
    EXPECT_GE(spans.back().right, 1920);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].top, 0, 0.01f) << "side by side, not above or below";
        EXPECT_NEAR(spans[i].bottom, 720, 0.01f);
        if (i == 0) continue;
        // A copy reaches a pixel into each neighbour, so no rounding of its edges opens a gap.
        EXPECT_LT(spans[i].left, spans[i - 1].right) << "no gap";
        EXPECT_GE(spans[i].left, spans[i - 1].right - 2.01f) << "an overlap of a pixel from each side at most";
        EXPECT_NE(spans[i].mirroredAcross, spans[i - 1].mirroredAcross) << "each copy mirrors its neighbour";
    }
}

TEST(BackdropTest, ATallWindowStacksTheBackgroundButNotABarAsWideAsTheScreen) {
    // Here the width sets the scale: at 360 / 540 the screen is 640 pixels tall, leaving 130 above
    // and 130 below.
    const Viewport viewport = Viewport::Fit({540, 960}, {360, 900}, {360, 900});
    DrawList copies;
    AddBackdropCopies(SceneImage(viewport, WholeScreen), viewport, copies);
    ASSERT_EQ(copies.size(), 2u) << "one above, one below";
    for (const DrawItem& copy : copies) {
        EXPECT_TRUE(Covers(copy).mirroredUp);
        EXPECT_FALSE(Covers(copy).mirroredAcross);
    }

    DrawList barCopies;
    AddBackdropCopies(SceneImage(viewport, {-270, -480, 540, 140}), viewport, barCopies);
    EXPECT_TRUE(barCopies.empty());
}

TEST(BackdropTest, AWindowOfTheScreensShapeGetsNoCopies) {
    // The last two sizes differ by a factor of two but keep the screen's 9:16 shape, so no side
    // has room to spare.
    const Viewport viewport = Viewport::Fit({540, 960}, {540, 960}, {1080, 1920});
    DrawList copies;
    AddBackdropCopies(SceneImage(viewport, WholeScreen), viewport, copies);
    EXPECT_TRUE(copies.empty());
}

}  // namespace
}  // namespace engine::sdl
