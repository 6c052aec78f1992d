#pragma once
// The achievement screen. For now it holds the flag that lights the notification dots.

namespace bakehouse {

class AchievementScreenUI {
public:
    // An achievement tier waits for the player's attention; in memory only, false at start.
    static bool isNotifying;
};

}  // namespace bakehouse
