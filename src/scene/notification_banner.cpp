#include "scene/notification_banner.hpp"

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "progress/notification_banner.hpp"
#include "scene/ui.hpp"

namespace bakehouse {
namespace {

constexpr float BannerWidth = 500;
constexpr float BannerHeight = 84;
// Under the totals and the level bar, above the cookie, so the player still sees the
// totals grow while the banner speaks.
constexpr float BannerTop = 172;
// Centre across the screen: out of sight on the right, in view, out of sight on the left.
constexpr float Hidden = 540 / 2 + BannerWidth / 2 + 8;
constexpr double Slide = 0.35;

}  // namespace

void AddNotificationBanner(engine::Scene& scene) {
    engine::GameObject& canvas = ui::AddCanvas(scene, "NotificationCanvas", 100);
    engine::GameObject& banner =
        ui::Add(canvas, "GameNotification", {Hidden, -(BannerTop + BannerHeight / 2)}, {BannerWidth, BannerHeight},
                {0.5f, 1});
    // Taps go through the banner to whatever lies beneath.
    ui::AddPanel(banner, ui::palette::Paper, 18).raycastTarget = false;
    engine::GameObject& frame = ui::AddFill(banner, "Frame", 4);
    ui::AddPanel(frame, ui::palette::Cream, 14).raycastTarget = false;
    ui::AddImage(ui::Add(frame, "Icon", {14 + 24, 0}, {48, 48}, {0, 0.5f}), "star_level_up");
    engine::Text& text = ui::AddText(frame, "AchievementText", "", 18, {36, 0}, {390, 64}, ui::palette::Chocolate);
    text.wrap = true;
    text.bold = true;
    banner.AddComponent<engine::Animator>();
    banner.AddComponent<NotificationQueue>();

    scene.AddRoot("Notification").AddComponent<engine::AudioSource>().clip = "notification";

    const double leave = Slide + kNotificationShownSeconds;
    scene.RegisterClip({"NotificationMove",
                        leave + Slide,
                        {{"",
                          engine::AnimatedProperty::PositionX,
                          {{0, Hidden}, {Slide, 0}, {leave, 0}, {leave + Slide, -Hidden}}}}});
    // Out of sight at once, when a screen opens under a banner in view.
    scene.RegisterClip({"NotificationAway", 0, {{"", engine::AnimatedProperty::PositionX, {{0, -Hidden}}}}});
}

}  // namespace bakehouse
