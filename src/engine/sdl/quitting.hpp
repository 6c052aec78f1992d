#pragma once
// The game's way out: the signals that ask it to quit, and the last moments after the
// quit hooks, when work they began (a commit on its way to the game services) may still
// need a few frames.

#include <functional>

#include "engine/clock.hpp"

namespace engine::sdl {

// A hang-up (the terminal or the session went away) quits the game as SIGTERM and SIGINT
// do, which SDL turns into a quit event. As SDL does for those two, a hang-up that the
// game was started to ignore (nohup) stays ignored. Call once SDL's events are running.
void QuitOnHangUp();

// Runs `frame` again and again while `pending` says work is left, for at most
// `limitSeconds` of `clock`, which the frames move on. False, with a line in the log,
// when it gave up.
bool FinishPendingWork(const std::function<bool()>& pending, const std::function<void()>& frame,
                       const EngineClock& clock, double limitSeconds);

}  // namespace engine::sdl
