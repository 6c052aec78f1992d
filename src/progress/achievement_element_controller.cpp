/*
 * Supplies the default achievements, brings the saved table into line with them and builds one
 * claimable row per achievement. StartAchievementController repairs the table before it touches
 * the rows, because the row loop dereferences it. The repair first fits the table to the default
 * length, then merges each saved entry with its default through TakeFixedData. A row's button
 * holds only the achievement's Id and its own view; the claim itself is done by
 * AchievementScreenUIMechanics, which is looked up when the button is pressed.
 */
#include "progress/achievement_element_controller.hpp"

#include <array>

#include "engine/scene.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/scene_lookup.hpp"
#include "state/element_tables.hpp"

namespace bakehouse {

namespace {

// Must equal kTiers in achievement_screen_ui_mechanics.cpp, which walks the flags that are sized
// here. REWARDS and TIER_LABELS are vectors, so the compiler does not check their length against
// it.
constexpr std::size_t TIER_COUNT = 5;

struct AchievementDefault {
    const char* name;
    const char* description;
    // Lowest tier first, since tiers are claimed in index order. A value left out of an
    // initializer would become 0, a requirement that is met from the start.
    std::array<double, TIER_COUNT> requirements;
};

// Achievement i follows statistic i: taps, cookies made, cookie dough made.
constexpr std::array<AchievementDefault, 3> DEFAULTS{{
    {"Cookie Clicker", "Click the cookie", {1000, 2500, 10000, 20000, 50000}},
    {"Master Baker", "Bake cookies", {5000, 100000, 500000, 5000000, 100000000}},
    {"Gold Chips", "Make cookie dough", {7500, 200000, 1000000, 7500000, 2000000000}},
}};

// Shared by all achievements: tier III pays 100000 whichever one it belongs to.
const std::vector<double> REWARDS{1000, 10000, 100000, 1000000, 10000000};
const std::vector<Text> TIER_LABELS{"I", "II", "III", "IV", "V"};

// A damaged save may hold flag arrays of another length, or none; the claims it does
// hold stay, missing tiers read as not reached.
void RepairTierFlags(OptionalArray<bool>& flags) {
    if (!flags) flags.emplace();
    // Fills up or cuts to five: {true, true} becomes {true, true, false, false, false}.
    flags->resize(TIER_COUNT, false);
}

// A kept achievement takes the game's current tiers and rewards and keeps its progress.
void TakeFixedData(AchievementElement& saved, const AchievementElement& fallback) {
    // Copying these from the defaults lets a changed requirement or reward reach existing saves. A
    // tier already claimed stays claimed, even if its requirement has since risen above the saved
    // progress.
    saved.TiedStatistic = fallback.TiedStatistic;
    saved.AchievementName = fallback.AchievementName;
    saved.AchievementDescription = fallback.AchievementDescription;
    saved.AchievementTier = fallback.AchievementTier;
    saved.AchievementBaseRequirement = fallback.AchievementBaseRequirement;
    saved.AchievementReward = fallback.AchievementReward;
    RepairTierFlags(saved.AchievementClaimed);
    RepairTierFlags(saved.AchievementNotified);
}

}  // namespace

std::vector<AchievementElementPtr> AchievementElementController::InitializeDefaultArray() {
    std::vector<AchievementElementPtr> table;
    for (std::size_t id = 0; id < DEFAULTS.size(); ++id) {
        const AchievementDefault& entry = DEFAULTS[id];
        const int position = static_cast<int>(id);
        table.push_back(std::make_shared<AchievementElement>(
            position, position, entry.name, entry.description, TIER_LABELS,
            std::vector<double>(entry.requirements.begin(), entry.requirements.end()),
            std::vector<bool>(TIER_COUNT, false), "0", REWARDS));
    }
    return table;
}

void AchievementElementController::InitializeArray() {
    auto& table = SaveData::current().achievementElements;
    table = FitToDefaultLength(table, InitializeDefaultArray());
}

// InitializeArray has to run first, because the merge dereferences the table.
void AchievementElementController::CompareSavedToDefaultArray() {
    InitializeArray();
    auto& table = SaveData::current().achievementElements;
    table = MergeByPositionAndId(std::move(*table), InitializeDefaultArray(), TakeFixedData);
}

void AchievementElementController::StartAchievementController() {
    if (isAchievementElementControllerInitialized) return;
    // Set before any work, so a start that finds no panel or prefab is not tried again by a later
    // call.
    isAchievementElementControllerInitialized = true;
    engine::Scene& owner = scene();
    engine::GameObject* content = owner.Find(CONTENT_PANEL_NAME);
    // Done ahead of the panel check, so the saved table is repaired even in a scene that cannot
    // show the rows.
    CompareSavedToDefaultArray();
    if (!content || !owner.HasPrefab(PREFAB_NAME)) return;
    for (const AchievementElementPtr& achievement : *SaveData::current().achievementElements) {
        auto* view = AddRowView<AchievementElementItemController>(owner, PREFAB_NAME, *content);
        if (!view) continue;
        view->Id = achievement->Id;
        engine::SetText(view->AchievementDescription, achievement->AchievementDescription.value_or(""));
        if (!view->GetButton) continue;
        view->GetButton->interactable = true;
        const engine::Ref<AchievementElementItemController> rowView = view;
        // The Id is copied and the view is held through a Ref that is tested at the press, so the
        // listener does not depend on the loop's variables.
        view->GetButton->AddListener([id = achievement->Id, rowView] {
            auto* mechanics = FindComponentOn<AchievementScreenUIMechanics>(UI_MECHANICS_NAME);
            if (mechanics && rowView) mechanics->GetAchievement(id, *rowView);
        });
    }
}

}  // namespace bakehouse
