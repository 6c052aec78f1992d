#pragma once
// The achievement table: its defaults, its repair when a save is loaded, and the rows of
// the achievement page, one per achievement in Id order.

#include <string_view>
#include <vector>

#include "engine/object.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

class AchievementElementController : public engine::Component {
public:
    static constexpr std::string_view CONTENT_PANEL_NAME = "AchievementContent";
    static constexpr std::string_view PREFAB_NAME = "Prefab/Achievement1Panel";
    static constexpr std::string_view UI_MECHANICS_NAME = "UIMechanicsObject";

    bool isAchievementElementControllerInitialized = false;

    // Once per application start, after the statistics: repairs the saved table and
    // builds the rows. Later calls do nothing.
    void StartAchievementController();

    // A fresh table on every call.
    static std::vector<AchievementElementPtr> InitializeDefaultArray();
    // Repairs the table of the record in force; also for a record put in force during play.
    void CompareSavedToDefaultArray();

private:
    void InitializeArray();
};

}  // namespace bakehouse
