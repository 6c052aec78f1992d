#pragma once
// Turning a picture by any angle, for SDL's software renderer, which otherwise blends a
// turned quad pixel by pixel on a slow generic path. The turned picture is made once a
// frame and then blended upright wherever it is needed.

#include <cstdint>

#include "engine/math.hpp"

namespace engine::sdl {

// 32-bit pixels with straight (not premultiplied) alpha in the top byte; the three
// colours below it may come in either order, as they are treated alike.
struct Pixels {
    std::uint32_t* data;
    int width;
    int height;
    int stride;  // pixels from one row to the next
};
struct ConstPixels {
    const std::uint32_t* data;
    int width;
    int height;
    int stride;
};

// Fills `to`, whose top-left pixel sits at `origin` on screen, with `from` laid over the
// screen with its top-left corner at `topLeft` and its rows along `across` and its
// columns along `down` (screen pixels spanning its whole width and height). Sampled
// between texels; outside `from` is transparent. Colours are weighted by their alpha, so
// the see-through edges keep their colour instead of darkening.
void TurnInto(ConstPixels from, Vec2 topLeft, Vec2 across, Vec2 down, Pixels to, Vec2 origin);

}  // namespace engine::sdl
