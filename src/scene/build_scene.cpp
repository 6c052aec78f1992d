#include "scene/build_scene.hpp"

#include "scene/achievement_canvas.hpp"
#include "scene/canvases.hpp"
#include "scene/daily_canvas.hpp"
#include "scene/game_logic.hpp"
#include "scene/menu_canvas.hpp"

namespace bakehouse {

void BuildScene(engine::Scene& scene, const LaunchOptions& /*options*/) {
    BuildGameCanvas(scene);
    BuildGameLogicAndScreens(scene);
    BuildLoadingCanvas(scene);
    BuildAchievementCanvas(scene);
    BuildDailyCanvas(scene);
    // Last: the menu wires itself to the screens built before it.
    scene::BuildMenuCanvas(scene);
}

}  // namespace bakehouse
