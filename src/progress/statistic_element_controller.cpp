/*
 * Builds the default statistics, merges the saved ones with them and fills the list from the
 * result. The merge leaves its table in the current save record and the rows are made from that
 * table, so it has to come first. The rows get their texts here once, from the values held at that
 * moment.
 */
#include "progress/statistic_element_controller.hpp"

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "state/player_properties.hpp"

namespace bakehouse {

ElementTable<StatisticElement> StatisticElementController::InitializeDefaultArray() {
    static constexpr const char* kNames[] = {
        "Cookies clicked",       "Cookies made",         "Cookie dough made", "Cookie dough baked",
        "Cookie click power",    "Dough click power",    "Highest login streak",
        "Objectives completed",  "Profit made in market", "Power-ups used",
    };
    ElementTable<StatisticElement> table;
    // The Id is the table's size before the insertion, so the names take Ids 0 to 9 in list order.
    // Login streaks and claims address statistics 6 and 7 by number, so the order must stay.
    for (const char* name : kNames)
        table.push_back(std::make_shared<StatisticElement>(static_cast<int>(table.size()), name, 0));
    return table;
}

ElementTable<StatisticElement> StatisticElementController::InitializeArray() {
    return FitToDefaultLength(SaveData::current().statisticElements, InitializeDefaultArray());
}

void StatisticElementController::CompareSavedToDefaultArray() {
    SaveData::current().statisticElements =
        MergeByPositionAndId(InitializeArray(), InitializeDefaultArray(),
                             [](StatisticElement& saved, const StatisticElement& fresh) {
                                 // The saved progress is left as it was.
                                 saved.StatisticName = fresh.StatisticName;
                             });
}

void StatisticElementController::StartStatisticElementController() {
    if (isStatisticElementControllerInitialized) return;
    // Set before the checks below, so a missing list or template is not tried again.
    isStatisticElementControllerInitialized = true;

    engine::GameObject* contentPanel = scene().Find(CONTENT_PANEL_NAME);
    // Done before the early return, so the record is merged even when no rows can be built.
    CompareSavedToDefaultArray();
    if (!contentPanel || !scene().HasPrefab(PREFAB_NAME)) {
        engine::Log::Warning("The statistics list or its row template is missing; the statistics have no rows.");
        return;
    }
    for (const StatisticElementPtr& statistic : *SaveData::current().statisticElements) {
        auto* row = AddRowView<StatisticElementItemController>(scene(), PREFAB_NAME, *contentPanel);
        if (!row) continue;
        row->Id = statistic->Id;
        engine::SetText(row->StatisticName, statistic->StatisticName.value_or(""));
        engine::SetText(row->StatisticProgressText,
                        PlayerProperties::ParseDoubleToString(statistic->StatisticProgress));
    }
}

}  // namespace bakehouse
