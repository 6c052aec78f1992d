#include "scene/build_scene.hpp"

#include "scene/achievement_canvas.hpp"
#include "scene/canvases.hpp"
#include "scene/daily_canvas.hpp"

namespace bakehouse {

void BuildScene(engine::Scene& scene, const LaunchOptions& /*options*/) {
    BuildGameCanvas(scene);
    BuildLoadingCanvas(scene);
    BuildAchievementCanvas(scene);
    BuildDailyCanvas(scene);
}

}  // namespace bakehouse
