#include "progress/notification_banner.hpp"

#include <algorithm>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress/scene_lookup.hpp"

namespace bakehouse {
namespace {

constexpr const char* ClipName = "NotificationMove";
constexpr const char* AwayClipName = "NotificationAway";
// How often a banner held back, or in view, looks whether a screen has opened or closed.
constexpr double kLookSeconds = 0.1;

int CanvasOrderOfRoot(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    const auto* canvas = root->GetComponent<engine::Canvas>();
    return canvas ? canvas->sortOrder : 0;
}

// A screen or a dialog is open over the main screen, under the banner: the banner would
// cover its controls.
bool ScreenOpenUnder(const engine::GameObject& banner) {
    const int bannerOrder = CanvasOrderOfRoot(banner);
    const engine::Scene* owner = banner.scene();
    if (!owner) return false;
    for (const auto& root : owner->roots()) {
        const auto* canvas = root->GetComponent<engine::Canvas>();
        if (canvas && canvas->enabled && root->activeSelf() && canvas->sortOrder > 0 && canvas->sortOrder < bannerOrder)
            return true;
    }
    return false;
}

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

// A banner waits for the main screen: over an open screen or dialog it would cover its
// title, its close button or its rows. One in view when a screen opens leaves at once and
// is shown again, whole, once the screen has closed.
engine::Routine NotificationQueue::ShowInTurn() {
    showing_ = true;
    while (!waiting_.empty()) {
        while (ScreenOpenUnder(gameObject())) co_await engine::Wait{kLookSeconds};
        Message next = waiting_.front();
        ShowNow(next.text, next.withSound);
        const engine::AnimationClip* clip = scene().FindClip(ClipName);
        bool interrupted = false;
        for (double shown = 0; shown < (clip ? clip->duration : 0) && !interrupted; shown += kLookSeconds) {
            co_await engine::Wait{std::min(kLookSeconds, clip->duration - shown)};
            interrupted = ScreenOpenUnder(gameObject());
        }
        if (interrupted) {
            if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play(AwayClipName);
            waiting_.front().withSound = false;  // heard once already
            continue;
        }
        waiting_.pop_front();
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
