/*
 * Refreshes the daily screen while it is open and keeps the shared notification flag that its dot
 * shows. Each pass of the update routine hands the visible page to the mechanics object, then
 * redraws the countdown and the dot. The mechanics call back into the button, hint and number
 * setters here, so this code displays the login reward but decides nothing about it.
 */
#include "progress/event_screen_ui.hpp"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/platform.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "state/date_time.hpp"
#include "state/player_properties.hpp"

namespace bakehouse {

// Defined here rather than inline so that any use links this file and its reset.
bool EventScreenUI::isDailyScreenNotifying = false;

namespace {
// The initializer runs for its side effect: it registers a reset that puts the static flag back to
// false.
const bool registered = [] {
    engine::RegisterProcessReset([] { EventScreenUI::isDailyScreenNotifying = false; });
    return true;
}();

constexpr int LOGIN_STREAK_PAGE = 0;
constexpr int OBJECTIVES_PAGE = 1;
constexpr long long SECONDS_PER_DAY = 24 * 60 * 60;
}  // namespace

engine::Routine EventScreenUI::UpdateScreenUI() {
    while (isCanvasCurrentlyViewed) {
        const int page = GetActiveTab();
        if (dailyScreenUIMechanics && page == LOGIN_STREAK_PAGE) dailyScreenUIMechanics->UpdateLogin();
        if (dailyScreenUIMechanics && page == OBJECTIVES_PAGE) dailyScreenUIMechanics->UpdateEvents();
        GetDailyTimer();
        // Comes after the page update, so a flag changed there reaches the dot in the same pass.
        RefreshNotificationDisplay();
        co_await engine::Wait{0.1};
    }
}

void EventScreenUI::RefreshNotificationDisplay() {
    if (RedNotificationImage) RedNotificationImage->enabled = isDailyScreenNotifying;
}

void EventScreenUI::EnableButtons() {
    for (const auto& button : LoginStreakRewardButtons)
        if (button) button->interactable = true;
    engine::SetText(LoginRewardHint, "Take it as cookies or as dough");
}

// The login page calls this on every pass while the reward is claimed, so the hint is replaced
// only if it still holds the prompt. That keeps the text naming the chosen currency; the literal
// must match the one in EnableButtons exactly.
void EventScreenUI::DisableButtons() {
    for (const auto& button : LoginStreakRewardButtons)
        if (button) button->interactable = false;
    // Taken earlier today: which way is not kept, only that it is.
    if (LoginRewardHint && LoginRewardHint->text == "Take it as cookies or as dough")
        LoginRewardHint->text = "Claimed today. The next reward comes tomorrow.";
}

void EventScreenUI::ShowLoginRewardTaken(std::string_view currency) {
    engine::SetText(LoginRewardHint, "Claimed as " + std::string(currency) + ". The next reward comes tomorrow.");
}

void EventScreenUI::SetLoginStreak(int value) { SetTextValue(0, "", std::to_string(value)); }

void EventScreenUI::SetLoginCookie(double value) { SetTextValue(1, "", PlayerProperties::ParseDoubleToString(value)); }

void EventScreenUI::SetLoginDough(double value) { SetTextValue(2, "", PlayerProperties::ParseDoubleToString(value)); }

void EventScreenUI::GetDailyTimer() {
    if (!DailyTimer) return;
    // One reading of the clock for both ends, so a pass that straddles midnight still
    // counts from the day it read.
    const DateTime now = DateTime::UtcNow();
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                             now - PlayerProperties::GetDateTimeAtMidnight(now))
                             .count();
    // Elapsed time is cut to whole seconds, so at 20:29:15 it is 73755, leaving 12645, shown as
    // 03:30:45.
    const long long left = SECONDS_PER_DAY - elapsed;
    const long long hours = left / 3600;
    const long long minutes = (left - hours * 3600) / 60;
    const long long seconds = left - hours * 3600 - minutes * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    DailyTimer->text = text;
}

}  // namespace bakehouse
