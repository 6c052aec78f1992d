#pragma once
// The banner that announces an unlocked achievement tier or a completed objective: the
// object "GameNotification" on a canvas above every screen, with the queue that shows its
// messages in turn, its text "AchievementText", its clip "NotificationMove" (slides in from
// the right under the totals, stays, slides out to the left), and the sound source
// "Notification".

#include "engine/scene.hpp"

namespace bakehouse {

// Seconds the banner stays in view.
inline constexpr double kNotificationShownSeconds = 2.3;

void AddNotificationBanner(engine::Scene& scene);

}  // namespace bakehouse
