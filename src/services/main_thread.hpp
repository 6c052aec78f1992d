#pragma once
// How a game-services client hands its answers back: as a routine on the loaded scene's
// scheduler, so the answer runs on the main thread at a later frame, never inside the
// call that asked.

#include <cstddef>
#include <functional>

namespace engine {
class Scene;
}

namespace bakehouse {

// Runs `callback` at the first frame `delaySeconds` of engine time from now (the next
// frame for 0). Dropped, with an error in the log, when no scene is loaded; dropped
// silently when the scene goes first.
void PostToMainThread(std::function<void()> callback, double delaySeconds = 0);

// Answers posted and not yet run, so that a quitting application can let them finish.
std::size_t PendingMainThreadCallbacks();

// Runs frames of `scene` until no answer is pending, at most `maxFrames` of them; for
// the last moments of a quitting application, after its final save. True when none is
// left. Answers that wait for engine time need the clock to move meanwhile.
bool FinishMainThreadCallbacks(engine::Scene& scene, int maxFrames);

}  // namespace bakehouse
