#pragma once
// One builder per canvas of the scene; BuildScene calls them in drawing order.

#include "engine/scene.hpp"

namespace bakehouse {

// The main screen: totals, level bar, the big cookie, the bonus offer, the tip line and
// the bottom buttons. Switched off until start-up has landed.
void BuildGameCanvas(engine::Scene& scene);

// Shown from the first frame until start-up has landed: the title and a moving cookie.
void BuildLoadingCanvas(engine::Scene& scene);

}  // namespace bakehouse
