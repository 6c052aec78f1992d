#pragma once
// The banner that announces an unlocked achievement tier or a completed objective: the
// object "GameNotification" on a canvas above every screen, its text "AchievementText",
// its clip "NotificationMove" (slides down from above the screen, stays, slides back),
// and the sound source "Notification".

#include "engine/scene.hpp"

namespace bakehouse {

// Seconds the banner stays in view.
inline constexpr double kNotificationShownSeconds = 2.3;

void AddNotificationBanner(engine::Scene& scene);

}  // namespace bakehouse
