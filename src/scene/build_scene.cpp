#include "scene/build_scene.hpp"

#include <memory>

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/text_fit.hpp"
#include "scene/achievement_canvas.hpp"
#include "scene/canvases.hpp"
#include "scene/daily_canvas.hpp"
#include "scene/game_logic.hpp"
#include "scene/menu_canvas.hpp"
#include "scene/ui.hpp"
#include "services/game_services_client.hpp"
#include "services/local_game_services_client.hpp"
#include "state/number_notation.hpp"

namespace bakehouse {
namespace {

// The ring the keyboard's and the controller's focus is drawn as: four chocolate edges,
// above every screen and banner, taking no taps.
void AddFocusRing(engine::Scene& scene) {
    constexpr float Edge = 5;
    engine::GameObject& canvas = ui::AddCanvas(scene, "FocusCanvas", 110);
    engine::GameObject& ring = ui::Add(canvas, "FocusRing", {0, 0}, {100, 100});
    struct Side {
        const char* name;
        engine::Vec2 anchorMin, anchorMax, size;
    };
    for (const Side& side : {Side{"Top", {0, 1}, {1, 1}, {0, Edge}}, Side{"Bottom", {0, 0}, {1, 0}, {0, Edge}},
                             Side{"Left", {0, 0}, {0, 1}, {Edge, 0}}, Side{"Right", {1, 0}, {1, 1}, {Edge, 0}}}) {
        engine::GameObject& edge = ring.AddChild(side.name);
        edge.transform.anchorMin = side.anchorMin;
        edge.transform.anchorMax = side.anchorMax;
        edge.transform.pivot = {(side.anchorMin.x + side.anchorMax.x) / 2, (side.anchorMin.y + side.anchorMax.y) / 2};
        edge.transform.sizeDelta = side.size;
        ui::AddPanel(edge, ui::palette::Chocolate, 2).raycastTarget = false;
    }
    ring.SetActive(false);
    scene.input().focusRing = &ring;
}

}  // namespace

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
    AddFocusRing(scene);
}

}  // namespace bakehouse
