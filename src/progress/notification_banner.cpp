/*
 * Messages wait in a first-in, first-out queue, and one coroutine shows them until none is left.
 * Each showing sets the text, starts the clip and plays the sound if asked, skipping whatever the
 * scene lacks.
 */
#include "progress/notification_banner.hpp"

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress/scene_lookup.hpp"

namespace bakehouse {
namespace {

constexpr const char* ClipName = "NotificationMove";

void ShowNow(std::string message, bool withSound) {
    if (auto* text = FindComponentOn<engine::Text>("AchievementText")) text->text = std::move(message);
    if (auto* animator = FindComponentOn<engine::Animator>("GameNotification")) animator->Play(ClipName);
    if (!withSound) return;
    if (auto* sound = FindComponentOn<engine::AudioSource>("Notification")) sound->Play();
}

}  // namespace

void NotificationQueue::Enqueue(std::string message, bool withSound) {
    waiting_.push_back({std::move(message), withSound});
    // A running coroutine reaches the new message by itself; a second one would overwrite the text
    // on show.
    if (!showing_) StartCoroutine(ShowInTurn());
}

engine::Routine NotificationQueue::ShowInTurn() {
    showing_ = true;
    while (!waiting_.empty()) {
        Message next = std::move(waiting_.front());
        waiting_.pop_front();
        ShowNow(std::move(next.text), next.withSound);
        const engine::AnimationClip* clip = scene().FindClip(ClipName);
        // Without the clip the wait is zero, so the queue still empties.
        co_await engine::Wait{clip ? clip->duration : 0};
    }
    showing_ = false;
}

void ShowNotificationBanner(std::string message, bool withSound) {
    if (auto* queue = FindComponentOn<NotificationQueue>("GameNotification"))
        queue->Enqueue(std::move(message), withSound);
    else
        ShowNow(std::move(message), withSound);
}

}  // namespace bakehouse
