/*
 * Progress reported for an objective is added to the saved table, and a redraw turns that table
 * into the rows on the page. Reports, redraws and claims all work on the current save record, so
 * the rows hold nothing that must be kept. A claim pays the reward into the record and then
 * redraws. The dot is lit by a first completion, or by a redraw that finds a met objective
 * unclaimed, and put out by a claim.
 */
#include "progress/event_screen_ui_mechanics.hpp"

#include <algorithm>
#include <vector>

#include "engine/scene.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_element_controller.hpp"
#include "progress/event_element_item_controller.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/notification_banner.hpp"
#include "progress/scene_lookup.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

namespace {

// Position of "Objectives completed" in the default statistics table; reordering that table would
// credit claims to another statistic.
constexpr int OBJECTIVES_COMPLETED_STATISTIC = 7;

EventElement* FindEvent(int id) { return ElementAt(SaveData::current().eventElements, id); }

bool IsAssigned(int id) {
    const auto& assigned = SaveData::current().eventsAssigned;
    return assigned && std::ranges::find(*assigned, id) != assigned->end();
}

bool IsMet(const EventElement& event) { return event.EventProgress >= event.EventBaseRequirement; }

}  // namespace

void EventScreenUIMechanics::UpdateEventById(int EventId, double value) {
    if (!IsAssigned(EventId)) return;
    EventElement* event = FindEvent(EventId);
    if (!event) return;
    event->EventProgress += value;
    // Progress keeps adding up past the requirement, so EventNotified is what holds back a second
    // banner for the same objective.
    if (!IsMet(*event) || event->EventNotified) return;
    ShowNotificationBanner("Congratulations! You completed an objective!", false);
    event->EventNotified = true;
    EventScreenUI::SetNotifying(true);
}

void EventScreenUIMechanics::UpdateEvents() {
    if (eventElementController) eventElementController->CompareSavedToDefaultArray();
    // Read after the renewal above, which may replace the day's draw.
    const auto& assigned = SaveData::current().eventsAssigned;
    if (!assigned) return;
    const auto rows = RowViewsUnder<EventElementItemController>(scene(), EventElementController::CONTENT_PANEL_NAME);
    for (std::size_t position = 0; position < assigned->size(); ++position) {
        // Rows follow the draw order, not the Ids: with a draw of 4, 0, 2 the first row shows
        // objective 4.
        const int id = (*assigned)[position];
        const EventElement* event = FindEvent(id);
        if (!event) continue;
        // An objective that waits lights the dot even when its row is missing.
        if (IsMet(*event) && !event->EventClaimed) EventScreenUI::SetNotifying(true);
        if (position >= rows.size()) continue;
        EventElementItemController& row = *rows[position];
        UpdateEventElement(row, id, event->EventProgress, event->EventBaseRequirement, false);
        if (!event->EventClaimed && row.EventButtonText)
            row.EventButtonText->text = PlayerProperties::ParseDoubleToString(event->EventReward);
        if (!IsMet(*event)) continue;
        // A met objective is written a second time with its progress capped: 130 against a
        // requirement of 100 is passed as 100, which fills the bar exactly. The button is enabled
        // only here, and only while the reward is unclaimed.
        UpdateEventElement(row, id, event->EventBaseRequirement, event->EventBaseRequirement, !event->EventClaimed);
        if (event->EventClaimed && row.EventButtonText) row.EventButtonText->text = "Complete!";
    }
}

void EventScreenUIMechanics::UpdateEventElement(EventElementItemController& eventElementItem, int eventAssigned,
                                                double progress, double requirement, bool interactable) {
    const EventElement* event = FindEvent(eventAssigned);
    if (!event) return;
    if (eventElementItem.EventName) eventElementItem.EventName->text = event->EventName.value_or("");
    if (eventElementItem.EventDescription)
        eventElementItem.EventDescription->text = event->EventDescription.value_or("");
    if (eventElementItem.EventProgress)
        eventElementItem.EventProgress->SetValue(static_cast<float>(progress / requirement));
    if (eventElementItem.EventProgressText)
        eventElementItem.EventProgressText->text = PlayerProperties::ParseDoubleToString(progress) + " / " +
                                                   PlayerProperties::ParseDoubleToString(requirement);
    if (eventElementItem.GetButton) eventElementItem.GetButton->interactable = interactable;
}

void EventScreenUIMechanics::GetEvent(int EventElementId, EventElementItemController& eventController) {
    if (MenuSounds) MenuSounds->Play();
    EventElement* event = FindEvent(EventElementId);
    const bool claimable = event && IsMet(*event);
    if (eventController.GetButton) eventController.GetButton->interactable = claimable;
    if (claimable) {
        event->EventClaimed = true;
        SaveData::current().CookieCount += event->EventReward;
        // Puts the dot out even if another objective waits; the redraw below lights it again in
        // that case.
        EventScreenUI::SetNotifying(false);
        AchievementScreenUIMechanics::UpdateStatisticsById(OBJECTIVES_COMPLETED_STATISTIC, 1, false);
    }
    UpdateEvents();
}

}  // namespace bakehouse
