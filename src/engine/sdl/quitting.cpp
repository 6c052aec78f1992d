#include "engine/sdl/quitting.hpp"

#include <SDL.h>
#include <signal.h>

#include <cstdio>

#include "engine/platform.hpp"

namespace engine::sdl {
namespace {

// Only what a signal handler may do: hand the signal on as the one SDL already answers.
void HangUpAsTermination(int) { ::raise(SIGTERM); }

}  // namespace

void QuitOnHangUp() {
    struct sigaction action {};
    action.sa_handler = &HangUpAsTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGHUP, &action, nullptr) != 0) Log::Warning("A hang-up would end the game without saving.");
}

bool FinishPendingWork(const std::function<bool()>& pending, const std::function<void()>& frame,
                       double limitSeconds) {
    const Uint64 start = SDL_GetTicks64();
    const auto limit = static_cast<Uint64>(limitSeconds * 1000);
    while (pending && pending()) {
        if (SDL_GetTicks64() - start >= limit) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Quitting although work begun on quitting (such as the cloud copy's commit) had not "
                          "finished after %.1f s.",
                          limitSeconds);
            Log::Warning(line);
            return false;
        }
        SDL_Delay(2);
        frame();
    }
    return true;
}

}  // namespace engine::sdl
