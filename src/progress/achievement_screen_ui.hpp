#pragma once
// The achievement screen: the achievements (page 0) and the lifetime statistics (page 1).

#include "screens/screen_ui.hpp"

namespace bakehouse {

class AchievementScreenUIMechanics;

class AchievementScreenUI : public ScreenUI {
public:
    engine::Ref<AchievementScreenUIMechanics> achievementScreenUIMechanics;

    // Set while an achievement waits to be claimed; the dots of the main screen and the
    // menu follow it. Kept in memory only.
    static bool isNotifying;

    static bool IsNotifying() { return isNotifying; }
    static void SetNotifying(bool value) { isNotifying = value; }

    // While open, every 0.1 s: the achievements or the statistics, whichever page shows.
    engine::Routine UpdateScreenUI() override;
};

}  // namespace bakehouse
