#include "engine/sdl/frame_timing.hpp"

#include <algorithm>

#include "engine/routine.hpp"

namespace engine::sdl {
namespace {

// Longer than anything a tap or a press sets moving lasts.
constexpr double PlayerAnimationSeconds = 3;
constexpr double RestingFrameInterval = 1.0 / 30;

}  // namespace

double FrameInterval(const FrameTiming& timing, double now) {
    if (now - timing.lastInput < PlayerAnimationSeconds) return timing.interval;
    return std::max(timing.interval, RestingFrameInterval);
}

double NextWakeUp(const Scheduler& scheduler, const FrameTiming& timing, double end) {
    const double now = scheduler.Now();
    double wake = end;
    if (const double due = scheduler.NextWake(); due >= 0)
        wake = std::min(wake, due <= now ? now + FrameInterval(timing, now) : due);
    if (timing.framePending) wake = std::min(wake, timing.lastPresent + FrameInterval(timing, now));
    return wake;
}

}  // namespace engine::sdl
