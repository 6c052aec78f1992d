#pragma once
// Reduced motion, for players whom movement on screen bothers: while it is on, clips move
// nothing smoothly (a moving track jumps to where its current stretch ends, so a slide
// becomes an instant change while fades still fade), and game code that moves things
// itself asks MotionReduced() and changes them at once instead.

namespace engine {

bool MotionReduced();
void ReduceMotion(bool reduced);

}  // namespace engine
