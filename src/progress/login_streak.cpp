#include <chrono>
#include <limits>

#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/daily_rates.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "state/date_time.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

namespace {

constexpr int HIGHEST_LOGIN_STREAK_STATISTIC = 6;
// The daily reward is worth five minutes of cookie and dough production.
constexpr double REWARD_SECONDS = 300;

// A date that is absent, or that cannot be read back, counts as yesterday: the streak of
// a player whose stored date is damaged goes on rather than breaking. One far ahead of
// today counts as today.
DateTime StoredDate(Text& shortDate, const DateTime& today) {
    const DateTime yesterday = today - std::chrono::days(1);
    if (auto stored = PlayerProperties::ReadStoredDay(shortDate)) return *stored;
    shortDate = yesterday.ToShortDateString();
    return yesterday;
}

long long WholeDaysBetween(const DateTime& from, const DateTime& to) {
    return std::chrono::duration_cast<std::chrono::days>(to - from).count();
}

double HighestLoginStreak() {
    const StatisticElement* statistic =
        ElementAt(SaveData::current().statisticElements, HIGHEST_LOGIN_STREAK_STATISTIC);
    return statistic ? statistic->StatisticProgress : 0;
}

}  // namespace

void EventScreenUIMechanics::UpdateLogin() {
    SaveData& record = SaveData::current();
    const DateTime today = PlayerProperties::GetDateTimeAtMidnight();
    const DateTime dailyDate = StoredDate(record.DailyTime, today);
    const DateTime recordedDate = StoredDate(record.LoginStreakRecorded, today);
    const long long gap = WholeDaysBetween(recordedDate, today);
    // A gap of zero is the same day; a negative one is a clock set back: nothing to record.
    if (gap >= 1) UpdateLoginStreak(gap == 1, today, dailyDate);

    if (eventScreenUI) {
        eventScreenUI->SetLoginCookie(record.LoginStreakReward);
        eventScreenUI->SetLoginDough(record.LoginStreakReward);
        eventScreenUI->SetLoginStreak(record.LoginStreak);
        if (record.LoginStreakClaimed) eventScreenUI->DisableButtons();
    }
}

void EventScreenUIMechanics::UpdateLoginStreak(bool isActive, const DateTime& currentTime,
                                               const DateTime& lastDailyTime) {
    SaveData& record = SaveData::current();
    record.LoginStreakRecorded = currentTime.ToShortDateString();
    record.DailyTime = lastDailyTime.ToShortDateString();
    record.LoginStreakClaimed = false;
    record.LoginStreakReward = DailyProductionWorth(record, REWARD_SECONDS);
    if (isActive) {
        // Held at its largest value rather than overflowing, after 5.8 million years of play.
        if (record.LoginStreak < std::numeric_limits<int>::max()) ++record.LoginStreak;
        if (HighestLoginStreak() < record.LoginStreak)
            AchievementScreenUIMechanics::UpdateStatisticsById(HIGHEST_LOGIN_STREAK_STATISTIC, record.LoginStreak,
                                                               true);
    } else {
        record.LoginStreak = 1;
    }
    if (eventScreenUI) eventScreenUI->EnableButtons();
}

void EventScreenUIMechanics::LoginCookie() { TakeLoginReward(SaveData::current().CookieCount, "cookies"); }

void EventScreenUIMechanics::LoginDough() { TakeLoginReward(SaveData::current().CookieDoughCount, "dough"); }

void EventScreenUIMechanics::TakeLoginReward(double& currency, std::string_view currencyName) {
    SaveData& record = SaveData::current();
    // The buttons are disabled once the reward is taken; a press that still arrives (two
    // in one frame) must not pay twice.
    const bool taking = !record.LoginStreakClaimed;
    if (taking) currency += record.LoginStreakReward;
    record.LoginStreakClaimed = true;
    if (!eventScreenUI) return;
    eventScreenUI->DisableButtons();
    if (taking) eventScreenUI->ShowLoginRewardTaken(currencyName);
}

}  // namespace bakehouse
