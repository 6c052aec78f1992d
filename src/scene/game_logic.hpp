#pragma once
// The scene's logic objects and the screens built on the game canvas: start-up and
// autosave, sign-in and the cloud copy, the camera, the tap and production logic with the
// shop's pricing and the catalogue and statistics controllers on "UIMechanicsObject",
// the row and animation templates, the notification banner, the shop canvas and the main
// screen. The game canvas must be built first.

#include "engine/scene.hpp"

namespace bakehouse {

void BuildGameLogicAndScreens(engine::Scene& scene);

}  // namespace bakehouse
