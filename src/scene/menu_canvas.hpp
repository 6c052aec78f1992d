#pragma once
// The menu over the main screen and everything it opens: its five items (cookie market,
// prestige, achievements, daily, information) with their clips, the sound button and the
// twelve sound sources it sets, the sign-in screen, the offline dialog and the bonus
// offers. It wires itself to the main screen, the shop, the achievement and daily screens
// and the start-up, so BuildScene calls it after those.

#include "engine/scene.hpp"

namespace bakehouse::scene {

void BuildMenuCanvas(engine::Scene& scene);

}  // namespace bakehouse::scene
