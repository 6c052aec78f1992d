#include "scene/build_scene.hpp"

#include "scene/canvases.hpp"
#include "scene/game_logic.hpp"

namespace bakehouse {

void BuildScene(engine::Scene& scene, const LaunchOptions& /*options*/) {
    BuildGameCanvas(scene);
    BuildGameLogicAndScreens(scene);
    BuildLoadingCanvas(scene);
}

}  // namespace bakehouse
