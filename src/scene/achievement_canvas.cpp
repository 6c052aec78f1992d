/*
 * Builds the achievement screen and links it to its logic. The controller and mechanics go on the
 * logic object first, so that the start-up, the claim sound and then the screen can be tied to
 * them by pointer; screen and mechanics end up pointing at each other. Rows are not made here: a
 * row factory is registered under the prefab name, and the lists take their content names from the
 * controllers.
 */
#include "scene/achievement_canvas.hpp"

#include "engine/audio.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/statistic_element_controller.hpp"
#include "scene/progress_row.hpp"
#include "scene/screen_layout.hpp"
#include "scene/tabbed_screen.hpp"
#include "scene/ui.hpp"
#include "screens/tab_groups.hpp"
#include "state/application_start.hpp"

namespace bakehouse {

namespace {

// Above 0, so the banner's ScreenOpenUnder counts this canvas as a screen while it is active and
// enabled, provided the banner's own canvas is higher.
constexpr int SCREEN_SORT_ORDER = 20;
constexpr float ROW_HEIGHT = 132;

std::unique_ptr<engine::GameObject> MakeAchievementRow() {
    ProgressRow row = MakeProgressRow("Achievement1Panel", ROW_HEIGHT, "trophy", "");
    auto& view = row.root->AddComponent<AchievementElementItemController>();
    view.AchievementName = row.name;
    view.AchievementDescription = row.description;
    view.AchievementProgressText = row.progressText;
    view.AchievementButtonText = row.buttonText;
    view.AchievementProgress = row.progress;
    view.GetButton = row.button;
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied,
    // hence the explicit move.
    return std::move(row.root);
}

constexpr float HINT_HEIGHT = 60;

}  // namespace

AchievementScreenUI& BuildAchievementCanvas(engine::Scene& scene) {
    scene.RegisterPrefab(std::string(AchievementElementController::PREFAB_NAME), MakeAchievementRow);

    engine::GameObject& logic = ui::FindOrAddRoot(scene, std::string(AchievementElementController::UI_MECHANICS_NAME));
    auto& controller = logic.AddComponent<AchievementElementController>();
    auto& mechanics = logic.AddComponent<AchievementScreenUIMechanics>();
    if (auto* start = scene.FindObjectOfType<ApplicationStart>()) {
        start->achievementElementController = &controller;
        start->achievementScreenUIMechanics = &mechanics;
    }
    // The claim chime is one of the sources the sound level sets.
    mechanics.MenuSounds = &ui::SceneSound(scene, "ButtonBuy1", "chime");

    engine::GameObject& canvas = AddScreenCanvas(scene, "AchievementCanvas", SCREEN_SORT_ORDER);
    auto& screen = canvas.AddComponent<AchievementScreenUI>();
    screen.achievementScreenUIMechanics = &mechanics;
    mechanics.achievementScreenUI = &screen;
    // The order of the tabs fixes the page indices below: 0 is the achievements, 1 the statistics.
    const TabbedScreen frame = AddTabbedFrame(canvas, screen, "Achievements",
                                              {{"Achievements", "tab_trophy"}, {"Statistics", "tab_statistics"}});
    AddTabGroup(frame, &AchievementButton::AchievementGroup);
    engine::GameObject& achievementsPage = *frame.pages[0];
    AddPageList(achievementsPage, "AchievementList", std::string(AchievementElementController::CONTENT_PANEL_NAME),
                TAB_PAGE_SIZE.y - HINT_HEIGHT, 12);
    // Centred 38 above the page's bottom and 24 high, the line fills 26 to 50, inside the 60 taken
    // off the list.
    ui::AddText(achievementsPage, "Hint", "Five tiers each, and every tier pays more cookies.", 16,
                {0, 38}, {460, 24}, ui::palette::Crust, engine::TextAlign::Center, {0.5f, 0});
    AddPageList(*frame.pages[1], "StatisticList", std::string(StatisticElementController::CONTENT_PANEL_NAME),
                TAB_PAGE_SIZE.y, 8);
    return screen;
}

}  // namespace bakehouse
