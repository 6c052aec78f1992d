#include "scene/build_scene.hpp"

#include <memory>

#include "engine/text_fit.hpp"
#include "scene/achievement_canvas.hpp"
#include "scene/canvases.hpp"
#include "scene/daily_canvas.hpp"
#include "scene/game_logic.hpp"
#include "scene/menu_canvas.hpp"
#include "services/game_services_client.hpp"
#include "services/local_game_services_client.hpp"
#include "state/number_notation.hpp"

namespace bakehouse {

void BuildScene(engine::Scene& scene, const LaunchOptions& options) {
    // A named cloud folder (one a sync tool mirrors, say) replaces the default "cloud"
    // folder in the data folder; otherwise the client already installed stays.
    if (!options.cloudFolder.empty())
        GameServices::UseClient(std::make_shared<LocalGameServicesClient>(options.cloudFolder));
    // A box too narrow for an amount in the standard notation shows its exponent form.
    engine::UseShorterForm(&WithExponents);
    BuildGameCanvas(scene);
    BuildGameLogicAndScreens(scene);
    BuildLoadingCanvas(scene);
    BuildAchievementCanvas(scene);
    BuildDailyCanvas(scene);
    // Last: the menu wires itself to the screens built before it.
    scene::BuildMenuCanvas(scene);
}

}  // namespace bakehouse
