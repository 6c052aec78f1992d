/*
 * Builds the canvas shown during start-up and animates it. BuildLoadingCanvas lays out the title,
 * the cookie, a line of text and three dots, and gives the LoadingIndicator references to the
 * cookie and the dots. Its coroutine works out each pose from the time elapsed since it began, so
 * a late step skips ahead instead of slowing the motion.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "scene/canvases.hpp"
#include "scene/ui.hpp"

namespace bakehouse {
namespace {

constexpr int LoadingSortOrder = 100;  // above every other canvas while it shows
constexpr double AnimationStep = 1.0 / 30;
// A full turn takes 3 seconds.
constexpr double TurnDegreesPerSecond = 120;
constexpr double DotWaveSeconds = 1.2;

// Keeps the loading screen moving while start-up runs: the cookie turns and the dots
// swell one after another. It ends when the canvas is switched off.
class LoadingIndicator : public engine::Component {
public:
    engine::Ref<engine::GameObject> cookie;
    std::vector<engine::Ref<engine::GameObject>> dots;

    void Start() override { StartCoroutine(Animate()); }

private:
    engine::Routine Animate() {
        const engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
        const double start = scene().scheduler().Now();
        // Checked once a step; when the canvas is found disabled the coroutine returns, and
        // nothing here starts it again.
        while (canvas && canvas->enabled) {
            const double elapsed = scene().scheduler().Now() - start;
            if (cookie)
                cookie->transform.localEulerAngles.z =
                    -static_cast<float>(std::fmod(elapsed * TurnDegreesPerSecond, 360));
            for (std::size_t i = 0; i < dots.size(); ++i) {
                // Each dot trails the one before by 0.18 of a wave, about 0.22 seconds.
                const double phase = elapsed / DotWaveSeconds - static_cast<double>(i) * 0.18;
                // The negative half of the sine is cut to 0, so a dot rests at scale 0.65 for half
                // of each wave and peaks at 1.
                const float swell = static_cast<float>(std::max(0.0, std::sin(2 * std::numbers::pi * phase)));
                if (dots[i]) dots[i]->transform.localScale = {0.65f + 0.35f * swell, 0.65f + 0.35f * swell, 1};
            }
            co_await engine::Wait{AnimationStep};
        }
    }
};

}  // namespace

void BuildLoadingCanvas(engine::Scene& scene) {
    using namespace ui;
    engine::GameObject& canvas = AddCanvas(scene, "LoadingCanvas", LoadingSortOrder);
    AddImage(AddFill(canvas, "LoadingBackground"), "background").backdrop = true;

    AddText(canvas, "LoadingTitleShadow", "Bakehouse", 72, {0, 246}, {520, 100}, palette::Dough).bold = true;
    AddText(canvas, "LoadingTitle", "Bakehouse", 72, {0, 252}, {520, 100}, palette::Chocolate).bold = true;

    AddImage(Add(canvas, "LoadingGlow", {0, 10}, {460, 460}), "cookie_glow");
    engine::GameObject& cookie = Add(canvas, "LoadingCookie", {0, 10}, {230, 230});
    AddImage(cookie, "cookie");

    AddText(canvas, "LoadingLine", "Warming up the oven\u2026", 22, {0, -236}, {480, 36}, palette::Crust);

    auto& indicator = canvas.AddComponent<LoadingIndicator>();
    indicator.cookie = &cookie;
    engine::GameObject& dots = Add(canvas, "LoadingDots", {0, -190}, {120, 24});
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -36, 0 and 36, so the row is balanced about its parent.
        engine::GameObject& dot = Add(dots, "Dot", {static_cast<float>(i - 1) * 36, 0}, {22, 22});
        AddPanel(dot, palette::Dough, 11).raycastTarget = false;
        indicator.dots.emplace_back(&dot);
    }
}

}  // namespace bakehouse
