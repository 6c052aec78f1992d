// The claims and the rows of the achievement screen's logic.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/scene_lookup.hpp"
#include "state/element_tables.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

namespace {

// A statistic that is not in the table counts as 0, so the row that follows it shows an empty bar.
double StatisticProgressOf(int id) {
    const StatisticElement* statistic = ElementAt(SaveData::current().statisticElements, id);
    return statistic ? statistic->StatisticProgress : 0;
}

// Tables are repaired at start-up to five tiers; a lookup past them still reads safely.
template <typename T>
T TierValue(const OptionalArray<T>& values, int tier) {
    // The value-initialized fallback is 0 for a requirement or reward and an empty label for a
    // tier name. UpdateAchievements can pass -1 here when an achievement has no tier labels.
    if (!values || tier < 0 || static_cast<std::size_t>(tier) >= values->size()) return T{};
    return (*values)[static_cast<std::size_t>(tier)];
}

// The comparison is inclusive: with a requirement of 1000, a progress of exactly 1000 reaches the
// tier.
bool IsReached(const AchievementElement& achievement, int tier) {
    return achievement.AchievementProgress >= TierValue(achievement.AchievementBaseRequirement, tier);
}

std::string TitleOf(const AchievementElement& achievement, int tier) {
    return achievement.AchievementName.value_or("") + " " + TierValue(achievement.AchievementTier, tier).value_or("");
}

// Rewards are shown in full ("+10000000"), not in the shortened amount format.
std::string RewardText(double reward) {
    char text[64];
    std::snprintf(text, sizeof text, "+%.0f", reward);
    return text;
}

// Takes a share, not a percentage: 0.25 becomes "25.00%" and a finished tier's 1 becomes
// "100.00%".
std::string PercentText(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(progress * 100.0f));
    return text;
}

}  // namespace

int AchievementScreenUIMechanics::GetFirstUnclaimedAchievement(int AchievementElementId) const {
    return GetFirstUnclaimedAchievementS(AchievementElementId);
}

// Claims at most one tier per press, and works out which one afresh instead of relying on what the
// row last showed. With a progress of 3000 against 1000, 2500 and 10000, the first press pays tier
// I, the second pays tier II, and a third finds tier III unreached and pays nothing.
void AchievementScreenUIMechanics::GetAchievement(int AchievementElementId,
                                                  AchievementElementItemController& achievementController) {
    if (MenuSounds) MenuSounds->Play();
    AchievementElement* achievement = ElementAt(SaveData::current().achievementElements, AchievementElementId);
    const int tier = GetFirstUnclaimedAchievement(AchievementElementId);
    const bool claimable = achievement && tier >= 0 && IsReached(*achievement, tier);
    if (achievementController.GetButton) achievementController.GetButton->interactable = claimable;
    if (claimable) {
        (*achievement->AchievementClaimed)[static_cast<std::size_t>(tier)] = true;
        SaveData::current().CookieCount += TierValue(achievement->AchievementReward, tier);
        // Lowered before the refresh on purpose: UpdateAchievements only ever raises the flag, so
        // it comes back on if this or another achievement still has a tier to claim. In the
        // opposite order the flag would stay off until the next refresh.
        AchievementScreenUI::SetNotifying(false);
    }
    // Runs even when nothing was claimed, and moves the row on to its next tier, which may enable
    // the button again.
    UpdateAchievements();
}

void AchievementScreenUIMechanics::UpdateAchievements() {
    const auto& table = SaveData::current().achievementElements;
    if (!table) return;
    const auto rows =
        RowViewsUnder<AchievementElementItemController>(scene(), AchievementElementController::CONTENT_PANEL_NAME);
    for (const AchievementElementPtr& achievement : *table) {
        if (!achievement) continue;
        const int tier = GetFirstUnclaimedAchievement(achievement->Id);
        if (tier < 0) {
            // All tiers are claimed, so the title keeps the last label: five labels give index 4,
            // "V".
            const int lastTier = static_cast<int>(achievement->AchievementTier.value_or(std::vector<Text>{}).size()) - 1;
            UpdateAchievementElement(rows, achievement->Id, "Complete!", TitleOf(*achievement, lastTier), 1, false);
            continue;
        }
        const std::string title = TitleOf(*achievement, tier);
        const std::string reward = RewardText(TierValue(achievement->AchievementReward, tier));
        if (IsReached(*achievement, tier)) {
            UpdateAchievementElement(rows, achievement->Id, reward, title, 1, true);
            AchievementScreenUI::SetNotifying(true);
        } else {
            // The share is measured from zero, not from the previous tier: 2000 taps towards 2500
            // show 0.8, although the first 1000 already counted for tier I. The division is done
            // in double and narrowed to float only for the slider.
            const double share = StatisticProgressOf(achievement->TiedStatistic) /
                                 TierValue(achievement->AchievementBaseRequirement, tier);
            UpdateAchievementElement(rows, achievement->Id, reward, title, static_cast<float>(share), false);
        }
    }
}

void AchievementScreenUIMechanics::UpdateAchievementElement(
    const std::vector<AchievementElementItemController*>& achievementElementItem, int index,
    const std::string& buttonText, const std::string& achievementName, float progress, bool interactable) {
    // Rows are addressed by achievement Id. When the page has no row at that position, for
    // instance because the panel or prefab was absent at start-up, the update is dropped.
    if (index < 0 || static_cast<std::size_t>(index) >= achievementElementItem.size()) return;
    AchievementElementItemController& row = *achievementElementItem[static_cast<std::size_t>(index)];
    if (row.AchievementButtonText) row.AchievementButtonText->text = buttonText;
    if (row.AchievementName) row.AchievementName->text = achievementName;
    if (row.AchievementProgress) row.AchievementProgress->SetValue(progress);
    if (row.AchievementProgressText) row.AchievementProgressText->text = PercentText(progress);
    if (row.GetButton) row.GetButton->interactable = interactable;
}

}  // namespace bakehouse
