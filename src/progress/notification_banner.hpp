#pragma once
// The banner that slides in over the game to announce an unlocked achievement tier or a
// completed objective: the text "AchievementText", the "NotificationMove" clip on
// "GameNotification", and the "Notification" sound.

#include <string>

namespace bakehouse {

void ShowNotificationBanner(std::string message, bool withSound);

}  // namespace bakehouse
