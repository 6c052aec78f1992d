#include "progress/event_element_controller.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/clock.hpp"
#include "engine/scene.hpp"
#include "progress/daily_rates.hpp"
#include "progress/event_element_item_controller.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress/scene_lookup.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"

namespace bakehouse {

namespace {

constexpr int EVENT_COUNT = 7;
// Objective 6, "Competitor", is in the table but never offered.
constexpr int DRAWN_EVENT_LIMIT = 6;
constexpr std::size_t ASSIGNED_EVENT_COUNT = 3;
// A chance source that keeps giving the same number (a scripted one, or a broken one)
// would never end the draw; after this many repeats the lowest free objective is taken.
// A fair source repeats that often with a chance below 1 in 10^30.
constexpr int MAX_REDRAWS = 64;
// Baking and mixing objectives ask for ten minutes of production; each objective pays
// ten minutes of both.
constexpr double OBJECTIVE_SECONDS = 600;

// A loaded save may lack the day's set, or hold one that names no objective of the table.
bool IsUsableSet(const OptionalArray<int>& assigned) {
    return assigned && assigned->size() == ASSIGNED_EVENT_COUNT &&
           std::ranges::all_of(*assigned, [](int id) { return id >= 0 && id < EVENT_COUNT; });
}

// Names and descriptions follow the game; requirements, rewards and progress stay as
// drawn for the day.
void TakeTexts(EventElement& saved, const EventElement& fallback) {
    saved.EventName = fallback.EventName;
    saved.EventDescription = fallback.EventDescription;
}

// The progress text is stored with the save and never shown.
Text LeftText(double requirement) {
    char text[48];
    std::snprintf(text, sizeof text, "%.15g left", requirement);
    return text;
}

// The daily dots tell of an objective of the day's set that is complete and not yet
// collected; a new set answers that afresh, or the dots stay lit with nothing to collect.
void RecomputeDailyNotification() {
    const SaveData& record = SaveData::current();
    bool waiting = false;
    if (record.eventsAssigned)
        for (const int id : *record.eventsAssigned)
            if (const EventElement* event = ElementAt(record.eventElements, id))
                waiting = waiting || (!event->EventClaimed && event->EventProgress >= event->EventBaseRequirement);
    EventScreenUI::SetNotifying(waiting);
}

}  // namespace

std::vector<EventElementPtr> EventElementController::InitializeDefaultArray() {
    const SaveData& record = SaveData::current();
    const double cookieRequirement = DailyRate(record.CookiePerSecond) * OBJECTIVE_SECONDS;
    const double doughRequirement = DailyRate(record.CookieDoughPerSecond) * OBJECTIVE_SECONDS;
    const double reward = DailyProductionWorth(record, OBJECTIVE_SECONDS);
    struct Entry {
        const char* name;
        const char* description;
        double requirement;
    };
    const std::array<Entry, EVENT_COUNT> entries{{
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
    const auto isTaken = [&taken](int id) { return std::ranges::find(taken, id) != taken.end(); };
    for (int& slot : taken) {
        int drawn = engine::Random::Range(0, DRAWN_EVENT_LIMIT);
        for (int redraws = 0; isTaken(drawn) && redraws < MAX_REDRAWS; ++redraws)
            drawn = engine::Random::Range(0, DRAWN_EVENT_LIMIT);
        if (isTaken(drawn)) {
            drawn = 0;
            while (isTaken(drawn)) ++drawn;
        }
        slot = drawn;
    }
    SaveData::current().eventsAssigned = std::vector<int>(taken.begin(), taken.end());
    RecomputeDailyNotification();
}

void EventElementController::ReInitializeEvents() {
    SaveData& record = SaveData::current();
    auto fresh = InitializeDefaultArray();
    // A new game's set stays undated; the first refresh after it takes the missing date
    // for yesterday's and draws the set the player sees, dated today.
    if (!record.eventElements) {
        AssignThreeRandomEvents();
        record.eventElements = std::move(fresh);
        RecomputeDailyNotification();
        return;
    }
    const DateTime today = PlayerProperties::GetDateTimeAtMidnight();
    if (!record.DailyTime) record.DailyTime = (today - std::chrono::days(1)).ToShortDateString();
    // Only a day later than the set's draws a new set: after a clock set forward and back,
    // the set of the later day stays until that day comes, so no day pays twice.
    if (const auto dated = PlayerProperties::ReadStoredDay(record.DailyTime); dated && *dated >= today.Date()) return;
    AssignThreeRandomEvents();
    record.eventElements = std::move(fresh);
    record.DailyTime = today.ToShortDateString();
    RecomputeDailyNotification();
}

void EventElementController::CompareSavedToDefaultArray() {
    ReInitializeEvents();
    SaveData& record = SaveData::current();
    record.eventElements = MergeByPositionAndId(FitToDefaultLength(record.eventElements, InitializeDefaultArray()),
                                                InitializeDefaultArray(), TakeTexts);
    if (!IsUsableSet(record.eventsAssigned)) AssignThreeRandomEvents();
}

void EventElementController::StartEventController() {
    if (isEventElementControllerInitialized) return;
    isEventElementControllerInitialized = true;
    engine::Scene& owner = scene();
    engine::GameObject* content = owner.Find(CONTENT_PANEL_NAME);
    CompareSavedToDefaultArray();
    if (!content || !owner.HasPrefab(PREFAB_NAME)) return;
    const SaveData& record = SaveData::current();
    for (std::size_t position = 0; position < ASSIGNED_EVENT_COUNT; ++position) {
        const EventElement& event = *ElementAt(record.eventElements, (*record.eventsAssigned)[position]);
        auto* view = AddRowView<EventElementItemController>(owner, PREFAB_NAME, *content);
        if (!view) continue;
        view->Id = event.Id;
        engine::SetText(view->EventName, event.EventName.value_or(""));
        engine::SetText(view->EventDescription, event.EventDescription.value_or(""));
        engine::SetText(view->EventButtonText, PlayerProperties::ParseDoubleToString(event.EventReward));
        if (!view->GetButton) continue;
        view->GetButton->interactable = true;
        // The row claims whatever objective its position holds at the press: the set may
        // have been renewed since the row was built.
        const engine::Ref<EventElementItemController> rowView = view;
        view->GetButton->AddListener([position, rowView] {
            auto* mechanics = FindComponentOn<EventScreenUIMechanics>(UI_MECHANICS_NAME);
            const auto& assigned = SaveData::current().eventsAssigned;
            if (mechanics && rowView && assigned && position < assigned->size())
                mechanics->GetEvent((*assigned)[position], *rowView);
        });
    }
}

}  // namespace bakehouse
