#pragma once
// The seven daily objectives: their table, built from the production rates of the moment,
// the draw of the three that are offered each UTC day, the daily renewal and the three
// rows of the objectives page.

#include <string_view>
#include <vector>

#include "engine/object.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

class EventElementController : public engine::Component {
public:
    static constexpr std::string_view CONTENT_PANEL_NAME = "DailyQuestContent";
    static constexpr std::string_view PREFAB_NAME = "Prefab/DailyQuest1Panel";
    static constexpr std::string_view UI_MECHANICS_NAME = "UIMechanicsObject";

    bool isEventElementControllerInitialized = false;

    // Once per application start, after the achievements: renews or repairs the table and
    // builds the three rows. Later calls do nothing.
    void StartEventController();

    // Requirements and rewards follow the current production rates.
    static std::vector<EventElementPtr> InitializeDefaultArray();

    // Three distinct objectives from 0 to 5, in draw order.
    void AssignThreeRandomEvents();
    static void AssignThreeRandomEventsStatic();

    // A new UTC day (or a new game) gets a fresh table and a new draw.
    void ReInitializeEvents();
    // The renewal check, then the repair of a loaded table.
    void CompareSavedToDefaultArray();
};

}  // namespace bakehouse
