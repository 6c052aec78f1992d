#include "scene/build_scene.hpp"

#include "scene/canvases.hpp"

namespace bakehouse {

void BuildScene(engine::Scene& scene, const LaunchOptions& /*options*/) {
    BuildGameCanvas(scene);
    BuildLoadingCanvas(scene);
}

}  // namespace bakehouse
