#include "scene/notification_banner.hpp"

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "scene/ui.hpp"

namespace bakehouse {
namespace {

constexpr float BannerHeight = 84;
// Centre heights from the top edge of the screen: out of sight, and in view.
constexpr float Hidden = BannerHeight / 2 + 4;
constexpr float Shown = -(BannerHeight / 2 + 12);
constexpr double Slide = 0.35;

}  // namespace

void AddNotificationBanner(engine::Scene& scene) {
    engine::GameObject& canvas = ui::AddCanvas(scene, "NotificationCanvas", 100);
    engine::GameObject& banner = ui::Add(canvas, "GameNotification", {0, Hidden}, {500, BannerHeight}, {0.5f, 1});
    // Taps go through the banner to whatever lies beneath.
    ui::AddPanel(banner, ui::palette::Paper, 18).raycastTarget = false;
    engine::GameObject& frame = ui::AddFill(banner, "Frame", 4);
    ui::AddPanel(frame, ui::palette::Cream, 14).raycastTarget = false;
    ui::AddImage(ui::Add(frame, "Icon", {14 + 24, 0}, {48, 48}, {0, 0.5f}), "star_level_up");
    engine::Text& text = ui::AddText(frame, "AchievementText", "", 18, {36, 0}, {390, 64}, ui::palette::Chocolate);
    text.wrap = true;
    text.bold = true;
    banner.AddComponent<engine::Animator>();

    scene.AddRoot("Notification").AddComponent<engine::AudioSource>().clip = "notification";

    const double leave = Slide + kNotificationShownSeconds;
    scene.RegisterClip({"NotificationMove",
                        leave + Slide,
                        {{"",
                          engine::AnimatedProperty::PositionY,
                          {{0, Hidden}, {Slide, Shown}, {leave, Shown}, {leave + Slide, Hidden}}}}});
}

}  // namespace bakehouse
