#pragma once
// The achievement screen: the achievements with their claim buttons on the first page,
// the lifetime statistics on the second.

#include "engine/scene.hpp"
#include "progress/achievement_screen_ui.hpp"

namespace bakehouse {

// Builds the closed screen, its row template and the achievement logic on
// "UIMechanicsObject", and hands the start-up its table and logic. The statistics'
// controller and row template come with the game's logic.
AchievementScreenUI& BuildAchievementCanvas(engine::Scene& scene);

}  // namespace bakehouse
