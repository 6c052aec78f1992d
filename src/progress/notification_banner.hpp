#pragma once
// The banner that slides in over the game to announce an unlocked achievement tier or a
// completed objective: the text "AchievementText", the "NotificationMove" clip on
// "GameNotification", and the "Notification" sound.

#include <deque>
#include <string>

#include "engine/object.hpp"
#include "engine/routine.hpp"

namespace bakehouse {

// Shows the banner's messages one after another, each for the whole of its clip, so that
// two that arrive together are both seen.
class NotificationQueue : public engine::Component {
public:
    void Enqueue(std::string message, bool withSound);

private:
    struct Message {
        std::string text;
        bool withSound;
    };
    engine::Routine ShowInTurn();

    std::deque<Message> waiting_;
    bool showing_ = false;
};

// Through the queue on "GameNotification" when the scene has one, else at once.
void ShowNotificationBanner(std::string message, bool withSound);

}  // namespace bakehouse
