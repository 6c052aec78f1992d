/*
 * Keeps one process-wide flag, off at first; its first use also registers a reset callback that
 * turns it off.
 */
#include "engine/motion.hpp"

#include "engine/platform.hpp"

namespace engine {
namespace {

bool& reducedMotion() {
    static bool reduced = [] {
        RegisterProcessReset([] { ReduceMotion(false); });
        return false;
    }();
    return reduced;
}

}  // namespace

bool MotionReduced() { return reducedMotion(); }
void ReduceMotion(bool reduced) { reducedMotion() = reduced; }

}  // namespace engine
