#include "engine/sdl/viewport.hpp"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

struct FitCase {
    const char* what;
    Vec2 window;
    Vec2 pixels;
    float scale;
    Vec2 offset;
};

TEST(ViewportTest, ThePortraitScreenFitsWholeAndCentred) {
    const FitCase cases[] = {
        {"exact", {540, 960}, {540, 960}, 1, {0, 0}},
        {"twice as dense", {540, 960}, {1080, 1920}, 2, {0, 0}},
        {"wide window: bars left and right", {1920, 1080}, {1920, 1080}, 1.125f, {656, 0}},
        {"tall window: bars above and below", {540, 1200}, {540, 1200}, 1, {0, 120}},
        {"high density and wide", {800, 600}, {1600, 1200}, 1.25f, {463, 0}},
    };
    for (const FitCase& c : cases) {
        const Viewport viewport = Viewport::Fit({540, 960}, c.window, c.pixels);
        EXPECT_FLOAT_EQ(viewport.scale, c.scale) << c.what;
        EXPECT_EQ(viewport.offset, c.offset) << c.what;
    }
}

TEST(ViewportTest, WindowPointsBecomeScreenPointsFromTheLowerLeft) {
    // Points on a dense wide window: the window counts points, the picture pixels.
    const Viewport viewport = Viewport::Fit({540, 960}, {800, 600}, {1600, 1200});
    const float left = 463.0f / 2;  // the bar is 463 pixels wide, half as many points
    EXPECT_EQ(viewport.WindowToScreen({left, 600}), (Vec2{0, 0}));
    EXPECT_EQ(viewport.WindowToScreen({left, 0}), (Vec2{0, 960}));
    const Vec2 centre = viewport.WindowToScreen({400, 300});
    EXPECT_NEAR(centre.x, 270, 0.5f);
    EXPECT_NEAR(centre.y, 480, 0.01f);
    // A point in the bar lies off the screen, where nothing can be hit.
    EXPECT_LT(viewport.WindowToScreen({10, 300}).x, 0);
}

TEST(ViewportTest, SceneUnitsLandOnPixelsWithYDown) {
    const Viewport viewport = Viewport::Fit({540, 960}, {1920, 1080}, {1920, 1080});
    const Affine2D toPixels = viewport.SceneToPixels();
    EXPECT_EQ(toPixels.Apply({0, 0}), (Vec2{959.75f, 540}));  // the bars are whole pixels
    EXPECT_EQ(toPixels.Apply({-270, 480}), (Vec2{656, 0}));
    EXPECT_EQ(toPixels.Apply({270, -480}), (Vec2{1263.5f, 1080}));
}

}  // namespace
}  // namespace engine::sdl
