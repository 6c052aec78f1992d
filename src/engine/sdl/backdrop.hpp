#pragma once
// In a window of another shape than the portrait screen (a wide desktop window, a phone
// on its side), an image marked as backdrop carries on over the spare sides: copies of
// it, each mirrored against its neighbour so the art runs on without a seam, side by side
// across a wide window, one above another in a tall one. The background fills the spare
// sides so; the wooden bar under the buttons runs on across the whole window's width.

#include "engine/sdl/draw_list.hpp"

namespace engine::sdl {

// Adds the copies of `image` (an item already placed for `viewport`) that reach out to
// the window's edges.
void AddBackdropCopies(const DrawItem& image, const Viewport& viewport, DrawList& list);

}  // namespace engine::sdl
