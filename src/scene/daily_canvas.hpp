#pragma once
// The daily screen: the login streak with its reward on the first page, the three
// objectives of the day on the second, and the countdown to the next UTC day in the title
// band.

#include "engine/scene.hpp"
#include "progress/event_screen_ui.hpp"

namespace bakehouse {

// Builds the closed screen, its row template and the daily logic on "UIMechanicsObject",
// and hands the start-up its table and logic.
EventScreenUI& BuildDailyCanvas(engine::Scene& scene);

}  // namespace bakehouse
