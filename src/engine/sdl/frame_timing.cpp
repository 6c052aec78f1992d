#include "engine/sdl/frame_timing.hpp"

#include <algorithm>

#include "engine/routine.hpp"

namespace engine::sdl {

double NextWakeUp(const Scheduler& scheduler, const FrameTiming& timing, double end) {
    double wake = end;
    if (const double due = scheduler.NextWake(); due >= 0)
        wake = std::min(wake, due <= scheduler.Now() ? scheduler.Now() + timing.interval : due);
    if (timing.framePending) wake = std::min(wake, timing.lastPresent + timing.interval);
    return wake;
}

}  // namespace engine::sdl
