#include "services/main_thread.hpp"

#include <utility>

#include "engine/platform.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"

namespace bakehouse {
namespace {

std::size_t& pendingCount() {
    static std::size_t count = [] {
        engine::RegisterProcessReset([] { pendingCount() = 0; });
        return std::size_t{0};
    }();
    return count;
}

// Counts one answer as pending while its routine lives, whether it runs or is dropped.
class PendingMark {
public:
    PendingMark() { ++pendingCount(); }
    PendingMark(const PendingMark&) = delete;
    PendingMark& operator=(const PendingMark&) = delete;
    ~PendingMark() {
        // A process reset may have forgotten the answers of a scene still alive.
        if (pendingCount() > 0) --pendingCount();
    }
};

engine::Routine Deliver(std::function<void()> callback, double delaySeconds) {
    const PendingMark pending;
    co_await engine::Wait{delaySeconds};
    callback();
}

}  // namespace

void PostToMainThread(std::function<void()> callback, double delaySeconds) {
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) {
        engine::Log::Error("A game-services answer came with no scene loaded; it is dropped.");
        return;
    }
    // A routine without an owner lives as long as the scheduler, that is as the scene.
    scene->scheduler().Start(Deliver(std::move(callback), delaySeconds), nullptr);
}

std::size_t PendingMainThreadCallbacks() { return pendingCount(); }

bool FinishMainThreadCallbacks(engine::Scene& scene, int maxFrames) {
    for (int frame = 0; frame < maxFrames && pendingCount() > 0; ++frame) scene.Update();
    return pendingCount() == 0;
}

}  // namespace bakehouse
