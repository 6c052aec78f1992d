#pragma once
// When the main loop must wake: at the next routine wake-up, at the next frame slot while
// a changed frame waits for it, or at the end of a timed run; input may wake it earlier.
// Between those it sleeps, so an idle game costs next to nothing.
//
// Frames follow the display's refresh while the player plays and for a few seconds after,
// as long as what they set off (a floating number, a falling cookie, the level-up star)
// may still be moving. After that only the game's own slow animations run (a tip sliding
// in, the bonus pill), and a frame every 1/30 s shows them as well.

#include <limits>

namespace engine {
class Scheduler;
}

namespace engine::sdl {

constexpr double Never = std::numeric_limits<double>::infinity();

struct FrameTiming {
    double interval = 1.0 / 60;  // one display refresh: frames are at least this far apart
    double lastPresent = -Never;
    double lastInput = -Never;  // the player's last touch, click, wheel or key
    bool framePending = false;  // a changed frame waits for its slot
    // Once nothing has been drawn or touched for a while, the next routine wake-up is put off
    // this long and the ones due meanwhile share it (a browser's wake-up costs many times a
    // desktop's); a moment after a frame, only those within 80 ms of it share it.
    double restingGather = 0;
    // The wake-up that NextWakeUp put the routines' ones off to: the frame that takes it runs
    // every pass due by then (Scene::Update), so that sharing a wake-up loses no pass.
    double gatheredUntil = -Never;
};

// How far apart frames are at `now`.
double FrameInterval(const FrameTiming& timing, double now);

// The slot a frame presented at `now` stands for, to count the next one from: the slot
// it was due in when it is less than a frame late, so a late wake-up does not slow the
// pace; `now` after a pause.
double PresentSlot(const FrameTiming& timing, double now);

// In engine seconds. A routine waiting for the next frame (due already) wakes at the next
// frame slot; a timed wait, however short, wakes when it is due (`restingGather` later at
// rest), and waits due within a couple of milliseconds of each other share one wake-up.
double NextWakeUp(const Scheduler& scheduler, FrameTiming& timing, double end);

// Whether that wake-up is for a frame (a changed frame waits for its slot, or a routine
// waits for the next frame) rather than for a routine's timed wait: a browser takes the
// first at an animation frame and the second at a timer.
bool WakesForFrame(const Scheduler& scheduler, const FrameTiming& timing);

}  // namespace engine::sdl
