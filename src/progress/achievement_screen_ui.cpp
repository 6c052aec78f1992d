#include "progress/achievement_screen_ui.hpp"

#include "engine/platform.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"

namespace bakehouse {

// Defined here rather than inline so that any use links this file and its reset.
bool AchievementScreenUI::isNotifying = false;

namespace {
const bool registered = [] {
    engine::RegisterProcessReset([] { AchievementScreenUI::isNotifying = false; });
    return true;
}();

constexpr int ACHIEVEMENTS_PAGE = 0;
constexpr int STATISTICS_PAGE = 1;
}  // namespace

engine::Routine AchievementScreenUI::UpdateScreenUI() {
    while (isCanvasCurrentlyViewed) {
        const int page = GetActiveTab();
        AchievementScreenUIMechanics* mechanics = achievementScreenUIMechanics.get();
        if (mechanics && page == ACHIEVEMENTS_PAGE) mechanics->UpdateAchievements();
        if (mechanics && page == STATISTICS_PAGE) mechanics->UpdateStatisticsDisplay();
        co_await engine::Wait{0.1};
    }
}

}  // namespace bakehouse
