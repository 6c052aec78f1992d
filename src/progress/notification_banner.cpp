#include "progress/notification_banner.hpp"

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress/scene_lookup.hpp"

namespace bakehouse {

void ShowNotificationBanner(std::string message, bool withSound) {
    if (auto* text = FindComponentOn<engine::Text>("AchievementText")) text->text = std::move(message);
    if (auto* animator = FindComponentOn<engine::Animator>("GameNotification")) animator->Play("NotificationMove");
    if (!withSound) return;
    if (auto* sound = FindComponentOn<engine::AudioSource>("Notification")) sound->Play();
}

}  // namespace bakehouse
