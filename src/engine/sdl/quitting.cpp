/*
 * Installs a SIGHUP handler that raises SIGTERM, and runs frames within a time limit until pending
 * work is done.
 */
#include "engine/sdl/quitting.hpp"

#include <signal.h>

#include <cstdio>

#include "engine/platform.hpp"

namespace engine::sdl {
namespace {

// Only what a signal handler may do: hand the signal on as the one SDL already answers.
void HangUpAsTermination(int) { ::raise(SIGTERM); }

}  // namespace

void QuitOnHangUp() {
    struct sigaction before {};
    // Passing no new action only reads the current one; anything but the default, an ignored
    // signal included, is left in place.
    if (::sigaction(SIGHUP, nullptr, &before) == 0 && before.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = &HangUpAsTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGHUP, &action, nullptr) != 0) Log::Warning("A hang-up would end the game without saving.");
}

bool FinishPendingWork(const std::function<bool()>& pending, const std::function<void()>& frame,
                       const EngineClock& clock, double limitSeconds) {
    const double start = clock.Now();
    while (pending && pending()) {
        // Checked only between frames, so one long frame can overrun the limit. Pending is asked
        // first: work that finishes late still returns true, and an empty `pending` runs no frame.
        if (clock.Now() - start >= limitSeconds) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Quitting although work begun on quitting (such as the cloud copy's commit) had not "
                          "finished after %g s.",
                          limitSeconds);
            Log::Warning(line);
            return false;
        }
        frame();
    }
    return true;
}

}  // namespace engine::sdl
