#pragma once
// Which parts of the picture change when one frame gives way to the next. The painter
// keeps the composed picture and draws again only inside these areas, so a tip that
// slides in costs the strip it crosses, not the whole screen.

#include <vector>

#include "engine/sdl/draw_list.hpp"

namespace engine::sdl {

// A draw list with the pixels each item may touch (empty when it draws nothing).
struct PlacedList {
    DrawList items;
    std::vector<PixelRect> bounds;
};

// Rectangles that cover every pixel whose colour may differ between the two lists: the
// bounds of the items that are not drawn alike, and in the same order, in both. Nearby
// rectangles are joined, and there are never more than a handful.
std::vector<PixelRect> ChangedAreas(const PlacedList& before, const PlacedList& after);

}  // namespace engine::sdl
