#pragma once
// The achievement and statistics screen.

#include "screens/screen_ui.hpp"

namespace bakehouse {

class AchievementScreenUI : public ScreenUI {
public:
    // Set while an achievement waits to be claimed; the dots of the main screen and the
    // menu follow it. Kept in memory only.
    static bool isNotifying;

    static bool IsNotifying() { return isNotifying; }
    static void SetNotifying(bool value) { isNotifying = value; }
};

}  // namespace bakehouse
