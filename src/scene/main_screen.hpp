#pragma once
// The main screen's own widgets on the game canvas and the templates and clips of its
// animations. The game canvas already holds the big cookie, the background and the menu,
// shop and bonus places; these add the totals, the level bar, the tip line, the
// notification dot, the bonus offer and the sign-out control, and wire them to the screen.

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "screens/game_screen_ui.hpp"

namespace bakehouse {

class GameScreenUIMechanics;
class ShopScreenUI;

// Fills `gameCanvas` and puts the GameScreenUI on it, wired to its neighbours.
GameScreenUI& BuildMainScreen(engine::Scene& scene, engine::GameObject& gameCanvas, GameScreenUIMechanics& mechanics,
                              ShopScreenUI& shop);

// "Prefab/PlusCookie", "Prefab/StarLevelUpImage", "Prefab/MakeCookieButtonImage" and the
// "ScrollableTips" clip.
void RegisterMainScreenTemplates(engine::Scene& scene);

}  // namespace bakehouse
