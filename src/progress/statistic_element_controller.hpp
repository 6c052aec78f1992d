#pragma once
// The ten lifetime statistics: their default table, its merge with a loaded save, and
// the list rows of the statistics tab, built once per run.

#include <string_view>

#include "engine/object.hpp"
#include "state/element_tables.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

class StatisticElementController : public engine::Component {
public:
    static constexpr std::string_view CONTENT_PANEL_NAME = "StatisticContent";
    static constexpr std::string_view PREFAB_NAME = "Prefab/StatisticsPanel";

    bool isStatisticElementControllerInitialized = false;

    // The first call merges the record's statistics with the default table and builds one
    // row per statistic; later calls do nothing.
    void StartStatisticElementController();
    static ElementTable<StatisticElement> InitializeDefaultArray();
    // Names come from the default table, progress from the record in force; statistic i
    // at position i. Also for a record put in force during play.
    static void CompareSavedToDefaultArray();

private:
    static ElementTable<StatisticElement> InitializeArray();
};

}  // namespace bakehouse
