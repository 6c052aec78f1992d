#include "progress/achievement_screen_ui.hpp"

#include "engine/platform.hpp"

namespace bakehouse {

// Defined here rather than inline so that any use links this file and its reset.
bool AchievementScreenUI::isNotifying = false;

namespace {
const bool registered = [] {
    engine::RegisterProcessReset([] { AchievementScreenUI::isNotifying = false; });
    return true;
}();
}  // namespace

}  // namespace bakehouse
