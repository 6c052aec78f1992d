#pragma once
// The daily screen's logic: the progress and claims of the three objectives of the day,
// and the login streak with its daily reward.

#include <string_view>

#include "engine/audio.hpp"
#include "engine/object.hpp"

namespace bakehouse {

class EventScreenUI;
class EventElementController;
class EventElementItemController;
class DateTime;

class EventScreenUIMechanics : public engine::Component {
public:
    engine::Ref<engine::AudioSource> MenuSounds;  // played on every claim press
    engine::Ref<EventScreenUI> eventScreenUI;
    engine::Ref<EventElementController> eventElementController;

    // Adds `value` to the progress of event `EventId` when it is one of the three assigned
    // for the day; the first time it is met, the banner says so and the daily dot lights.
    static void UpdateEventById(int EventId, double value);
    // Renews the set on a new UTC day, then rewrites the three rows.
    void UpdateEvents();
    // The claim button of a row.
    void GetEvent(int EventElementId, EventElementItemController& eventController);

    // Records a new UTC day of play and refreshes the login page.
    void UpdateLogin();
    void UpdateLoginStreak(bool isActive, const DateTime& currentTime, const DateTime& lastDailyTime);
    // The two reward buttons: the day's reward as cookies, or as dough.
    void LoginCookie();
    void LoginDough();

private:
    // Credits the day's reward to `currency` once and closes the offer until the next day.
    void TakeLoginReward(double& currency, std::string_view currencyName);
    void UpdateEventElement(EventElementItemController& eventElementItem, int eventAssigned, double progress,
                            double requirement, bool interactable);
};

}  // namespace bakehouse
