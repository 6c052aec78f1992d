#pragma once
// The one scene of the game: its canvases, objects and components, and the references
// between them.

#include "engine/scene.hpp"
#include "scene/launch_options.hpp"

namespace bakehouse {

// Fills `scene`, ready for Begin(). `options` carries the launcher's choices to the parts
// of the scene that read them.
void BuildScene(engine::Scene& scene, const LaunchOptions& options = {});

}  // namespace bakehouse
