#pragma once
// Where the portrait logical screen sits in the window: as large as it fits, centred,
// with bars on the spare sides. Drawing happens at the drawable's pixel size, so the
// picture stays sharp on high-density displays.

#include "engine/math.hpp"

namespace engine::sdl {

struct Viewport {
    Vec2 logical{540, 960};
    Vec2 window{540, 960};  // window size in the platform's points, as mouse events count
    Vec2 pixels{540, 960};  // drawable size in pixels
    float scale = 1;        // pixels per logical pixel
    Vec2 offset;            // pixel position of the logical screen's upper-left corner

    static Viewport Fit(Vec2 logical, Vec2 window, Vec2 pixels);

    // A window point (upper-left origin, y down) as a screen point (lower-left origin, y up).
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    // Scene units (origin at the screen centre, y up) to pixels (upper-left origin, y down).
    Affine2D SceneToPixels() const;

    bool operator==(const Viewport&) const = default;
};

}  // namespace engine::sdl
