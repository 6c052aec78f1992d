#pragma once
// The main screen's component on the game canvas, wired to the canvas's widgets (totals,
// rates, level and bar, tip line, the menu's dot, the bonus offer, the big cookie and the
// shop button), plus the sign-out link, and the templates of its animations.

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "screens/game_screen_ui.hpp"

namespace bakehouse {

class GameScreenUIMechanics;
class ShopScreenUI;

// Puts the GameScreenUI on `gameCanvas` and wires it to its widgets and neighbours; adds
// the tip line's clip "ScrollableTips".
GameScreenUI& BuildMainScreen(engine::Scene& scene, engine::GameObject& gameCanvas, GameScreenUIMechanics& mechanics,
                              ShopScreenUI& shop);

// "Prefab/PlusCookie", "Prefab/StarLevelUpImage", "Prefab/MakeCookieButtonImage".
void RegisterMainScreenTemplates(engine::Scene& scene);

}  // namespace bakehouse
