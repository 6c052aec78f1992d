#include "progress/event_element_controller.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/clock.hpp"
#include "progress/daily_rates.hpp"
#include "progress/table_merge.hpp"

namespace bakehouse {

namespace {

constexpr int ASSIGNED_EVENT_COUNT = 3;
// Objective 6, "Competitor", is in the table but never offered.
constexpr int DRAWN_EVENT_LIMIT = 6;

// The progress text is stored with the save and never shown.
Text LeftText(double requirement) {
    char text[48];
    std::snprintf(text, sizeof text, "%.15g left", requirement);
    return text;
}

}  // namespace

std::vector<EventElementPtr> EventElementController::InitializeDefaultArray() {
    const SaveData& record = SaveData::current();
    const double cookieRequirement = DailyRate(record.CookiePerSecond) * 600;
    const double doughRequirement = DailyRate(record.CookieDoughPerSecond) * 600;
    const double reward = DailyProductionWorth(record, 600);
    struct Entry {
        const char* name;
        const char* description;
        double requirement;
    };
    const std::array<Entry, 7> entries{{
        {"Fingers Training", "Click the cookie!", 1000},
        {"Oven Superheating", "Bake a lot of cookies!", cookieRequirement},
        {"Hands Training", "Make a lot of dough!", doughRequirement},
        {"Shopkeeper", "Buy any types of bakers in the shop!", 50},
        {"Master Upgrader", "Buy upgrades in the shop!", 50},
        {"Speed Mixer", "Buy mixers in the shop!", 50},
        {"Competitor", "Play the game for 5 minutes!", 300},
    }};
    std::vector<EventElementPtr> table;
    for (std::size_t id = 0; id < entries.size(); ++id) {
        const Entry& entry = entries[id];
        table.push_back(std::make_shared<EventElement>(static_cast<int>(id), entry.name, entry.description,
                                                       entry.requirement, false, LeftText(entry.requirement),
                                                       reward));
    }
    return table;
}

void EventElementController::AssignThreeRandomEvents() { AssignThreeRandomEventsStatic(); }

void EventElementController::AssignThreeRandomEventsStatic() {
    std::array<int, ASSIGNED_EVENT_COUNT> taken{-1, -1, -1};
    for (int& slot : taken) {
        int drawn = 0;
        do {
            drawn = engine::Random::Range(0, DRAWN_EVENT_LIMIT);
        } while (std::ranges::find(taken, drawn) != taken.end());
        slot = drawn;
    }
    SaveData::current().eventsAssigned = std::vector<int>(taken.begin(), taken.end());
}

}  // namespace bakehouse
