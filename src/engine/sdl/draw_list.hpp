#pragma once
// One frame as plain data: what to draw, where and in which order. The loop builds it
// from the scene each time it wakes; a frame equal to the one on screen is not drawn.

#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/sdl/viewport.hpp"
#include "engine/widgets.hpp"

namespace engine {
class Scene;
}

namespace engine::sdl {

// Pixels, upper-left origin.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The pixels in both (empty when they do not meet).
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

enum class DrawKind { Panel, Sprite, Text };

struct DrawItem {
    DrawKind kind = DrawKind::Panel;
    Affine2D toPixels;  // the object's frame (origin at its pivot, y up) to pixels
    Rect area;          // the part of the object's frame to cover
    Color color;
    float fill = 1;          // share drawn from the left
    float cornerRadius = 0;  // panels, in scene units
    std::string content;     // sprite name, or the text
    int fontSize = 0;
    bool bold = false;
    bool wrap = false;
    TextAlign alignment = TextAlign::Center;
    PixelRect clip;  // nothing is drawn outside it
    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

// Every visible widget of the scene, in drawing order, placed for this viewport.
DrawList BuildDrawList(const Scene& scene, const Viewport& viewport);

}  // namespace engine::sdl
