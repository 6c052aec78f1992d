/*
 * Applies statistic changes, carries them over to the achievements and refreshes the statistics
 * page. UpdateStatisticsById stores the new value, copies it to the achievement with the same id,
 * and asks GetFirstUnclaimedAchievementS which tier to test. If that tier is reached and was not
 * announced before, AnnounceReachedTier shows the banner, records the tier and raises the screen's
 * notification flag. All of them work on the save record currently in force.
 */
#include "progress/achievement_screen_ui_mechanics.hpp"

#include "engine/scene.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/notification_banner.hpp"
#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

constexpr std::size_t kTiers = 5;

// A missing array or a tier past its end reads as false, that is, not claimed or not announced.
template <typename T>
bool FlagAt(const OptionalArray<T>& flags, std::size_t tier) {
    return flags && tier < flags->size() && (*flags)[tier];
}

void AnnounceReachedTier(AchievementElement& achievement, std::size_t tier) {
    ShowNotificationBanner("Congratulations! You unlocked an achievement!", true);
    auto& notified = achievement.AchievementNotified;
    if (!notified) notified.emplace();
    // Only ever grows the array, so tiers announced earlier keep their flags.
    if (notified->size() < kTiers) notified->resize(kTiers, false);
    (*notified)[tier] = true;
    AchievementScreenUI::isNotifying = true;
}

}  // namespace

// Claimed flags of {true, false, true, false, false} give 1: the lowest gap counts, not the
// highest claimed tier. An unknown achievement and a fully claimed one both give -1.
int AchievementScreenUIMechanics::GetFirstUnclaimedAchievementS(int AchievementElementId) {
    const AchievementElement* achievement = ElementAt(SaveData::current().achievementElements, AchievementElementId);
    if (!achievement) return -1;
    for (std::size_t tier = 0; tier < kTiers; ++tier)
        if (!FlagAt(achievement->AchievementClaimed, tier)) return static_cast<int>(tier);
    return -1;
}

void AchievementScreenUIMechanics::UpdateStatisticsById(int StatisticId, double value, bool setValue) {
    const SaveData& record = SaveData::current();
    StatisticElement* statistic = ElementAt(record.statisticElements, StatisticId);
    if (!statistic) return;
    // With 40 stored and a value of 5, the result is 45 when adding and 5 when setting.
    statistic->StatisticProgress = setValue ? value : statistic->StatisticProgress + value;

    // Achievement i follows statistic i.
    AchievementElement* achievement = ElementAt(record.achievementElements, StatisticId);
    // Statistics without an achievement at their id are finished here; their new value is already
    // stored.
    if (!achievement) return;
    achievement->AchievementProgress = statistic->StatisticProgress;
    const int first = GetFirstUnclaimedAchievementS(StatisticId);
    if (first < 0) return;
    const auto tier = static_cast<std::size_t>(first);
    const auto& requirements = achievement->AchievementBaseRequirement;
    if (!requirements || tier >= requirements->size()) return;
    if (achievement->AchievementProgress >= (*requirements)[tier] && !FlagAt(achievement->AchievementNotified, tier))
        AnnounceReachedTier(*achievement, tier);
}

void AchievementScreenUIMechanics::UpdateStatisticsDisplay() {
    const SaveData& record = SaveData::current();
    if (!record.statisticElements) return;
    const auto rows = ShownRowViews<StatisticElementItemController>(
        scene().Find(StatisticElementController::CONTENT_PANEL_NAME));
    for (const StatisticElementPtr& statistic : *record.statisticElements) {
        // The Id picks the row, so an entry without a matching row is skipped.
        if (!statistic || statistic->Id < 0 || static_cast<std::size_t>(statistic->Id) >= rows.size()) continue;
        const auto& text = rows[static_cast<std::size_t>(statistic->Id)]->StatisticProgressText;
        if (text) text->text = PlayerProperties::ParseDoubleToString(statistic->StatisticProgress);
    }
}

}  // namespace bakehouse
