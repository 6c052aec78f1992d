/*
 * Runs the base routine, which waits a tenth of a second and ends.
 */
#include "screens/screen_ui_mechanics.hpp"

namespace bakehouse {

void ScreenUIMechanics::StartMechanics() { StartCoroutine(PerformMechanics()); }

engine::Routine ScreenUIMechanics::PerformMechanics() { co_await engine::Wait{0.1}; }

}  // namespace bakehouse
