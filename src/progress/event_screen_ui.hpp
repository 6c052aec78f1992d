#pragma once
// The daily screen: the login streak (page 0) and the daily objectives (page 1), the
// countdown to the next UTC day and the dot that marks an objective waiting to be claimed.

#include <string_view>
#include <vector>

#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class EventScreenUIMechanics;

class EventScreenUI : public ScreenUI {
public:
    // Set while a daily reward waits to be claimed; the dots of the main screen and the
    // menu follow it. Kept in memory only.
    static bool isDailyScreenNotifying;

    engine::Ref<EventScreenUIMechanics> dailyScreenUIMechanics;
    engine::Ref<engine::Image> RedNotificationImage;                 // shown while an objective waits
    std::vector<engine::Ref<engine::Button>> LoginStreakRewardButtons;  // take as cookies, take as dough
    engine::Ref<engine::Text> LoginRewardHint;  // how to take today's reward, or that it is taken
    engine::Ref<engine::Text> DailyTimer;                            // time left until the next UTC day

    static bool IsNotifying() { return isDailyScreenNotifying; }
    static void SetNotifying(bool value) { isDailyScreenNotifying = value; }

    // While open, every 0.1 s: the page shown, the countdown and the dot.
    engine::Routine UpdateScreenUI() override;
    void RefreshNotificationDisplay();

    void EnableButtons();
    void DisableButtons();
    // The reward was just taken, as `currency` ("cookies" or "dough"): the page says so.
    void ShowLoginRewardTaken(std::string_view currency);
    void SetLoginStreak(int value);
    void SetLoginCookie(double value);
    void SetLoginDough(double value);
    // "hh:mm:ss" left until UTC midnight, from 24:00:00 down to 00:00:01.
    void GetDailyTimer();
};

}  // namespace bakehouse
