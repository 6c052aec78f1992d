#include "progress/notification_banner.hpp"

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {
namespace {

template <typename T>
T* FindComponent(const engine::Scene& scene, std::string_view objectName) {
    engine::GameObject* object = scene.Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void ShowNotificationBanner(std::string message, bool withSound) {
    const engine::Scene* scene = engine::Scene::Active();
    if (!scene) return;
    if (auto* text = FindComponent<engine::Text>(*scene, "AchievementText")) text->text = std::move(message);
    if (auto* animator = FindComponent<engine::Animator>(*scene, "GameNotification")) animator->Play("NotificationMove");
    if (!withSound) return;
    if (auto* sound = FindComponent<engine::AudioSource>(*scene, "Notification")) sound->Play();
}

}  // namespace bakehouse
