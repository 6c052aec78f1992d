#include "engine/sdl/frame_timing.hpp"

#include <algorithm>

#include "engine/routine.hpp"

namespace engine::sdl {
namespace {

// Longer than anything a tap or a press sets moving lasts.
constexpr double PlayerAnimationSeconds = 3;
constexpr double RestingFrameInterval = 1.0 / 30;
// Routine wake-ups this close together are taken in one.
constexpr double GatherSeconds = 0.002;
// Where wake-ups are put off (`restingGather` above 0), those this close together share one
// while the game is calm, as the routines of one screen started a frame apart would not.
constexpr double CalmGatherSeconds = 0.08;
// Nothing drawn for this long: the last frame's animations have ended, and a display that
// counts the seconds, drawn every second on the dot, is not put off.
constexpr double RestingSeconds = 1.1;

// Routine wake-ups are put off only once the game is on screen and calm (nothing touched
// for a while and no frame waiting to be drawn), so that nothing of the start or of play
// waits for them; a moment while calm, longer at rest.
bool Calm(const FrameTiming& timing, double now) {
    return !timing.framePending && now - timing.lastInput >= PlayerAnimationSeconds && timing.lastPresent > -Never;
}

bool Resting(const FrameTiming& timing, double now) { return Calm(timing, now) && now - timing.lastPresent >= RestingSeconds; }

}  // namespace

double FrameInterval(const FrameTiming& timing, double now) {
    if (now - timing.lastInput < PlayerAnimationSeconds) return timing.interval;
    return std::max(timing.interval, RestingFrameInterval);
}

double PresentSlot(const FrameTiming& timing, double now) {
    const double interval = FrameInterval(timing, now);
    const double slot = timing.lastPresent + interval;
    return slot <= now && now - slot < interval ? slot : now;
}

double NextWakeUp(const Scheduler& scheduler, FrameTiming& timing, double end) {
    const double now = scheduler.Now();
    const double interval = FrameInterval(timing, now);
    // The next slot on the pace of the frames shown, or a frame from now after a pause.
    const double nextSlot = timing.lastPresent + interval > now ? timing.lastPresent + interval : now + interval;
    double wake = end;
    double due = scheduler.NextWake(GatherSeconds);
    timing.gatheredUntil = -Never;
    if (due > now && timing.restingGather > 0 && Calm(timing, now)) {
        due = Resting(timing, now) ? scheduler.NextWake() + timing.restingGather
                                   : scheduler.NextWake(std::min(CalmGatherSeconds, timing.restingGather));
        timing.gatheredUntil = due;
    }
    if (due >= 0) wake = std::min(wake, due <= now ? nextSlot : due);
    if (timing.framePending) wake = std::min(wake, timing.lastPresent + FrameInterval(timing, now));
    return wake;
}

bool WakesForFrame(const Scheduler& scheduler, const FrameTiming& timing) {
    if (timing.framePending) return true;
    const double due = scheduler.NextWake(GatherSeconds);
    return due >= 0 && due <= scheduler.Now();
}

}  // namespace engine::sdl
