#pragma once
// The main screen's logic: the yield of a tap on the big cookie, the production pass that
// producers and mixers run every 0.1 s, the level check, and the tap's and the level-up's
// animations (floating text with its lucky tiers, jiggle, falling cookies, spinning star).

#include "engine/audio.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class GameScreenUIMechanics : public engine::Component {
public:
    engine::Ref<engine::AudioSource> ButtonChime;  // played on every tap
    engine::Ref<engine::Camera> camera;            // turns the tap position into a scene position

    // Starts the production routine, which runs until the game quits.
    void Start() override;
    // The quit's save is the game's last: no pass bakes after it, so the cloud copy, made
    // a frame or two later, holds the same game as the local file.
    void OnApplicationQuit() override;

    // One tap: bakes cookies and dough from the level, upgrades 0 and 1 and the prestige
    // multiplier, earns experience, counts statistics and objectives, animates.
    void MakeCookieOnClick();
    // Raises the level by one when the experience reaches 1.1^(level + 1) x 100.
    void UpdateLevel();

private:
    engine::Routine UpdateCookieAndCPSAndMPS();
    void UpdateCookiePerSecond();
    void UpdateDoughPerSecond();

    engine::Routine AnimateText(double clickPower);
    engine::Routine AnimateMoreText(engine::Vec3 mousePointerPosition, engine::Ref<engine::GameObject> plusCookieText);
    engine::Routine WiggleTheCookie();
    engine::Routine MakeItRain();
    engine::Routine MakeItRainMoveDown(engine::Vec3 topOfScreenPosition,
                                       engine::Ref<engine::GameObject> makeCookieButtonImage);
    engine::Routine AnimateTheStar(double level);
    engine::Routine SpinTheStar(engine::Ref<engine::GameObject> StarLevelUpImage);

    engine::RoutineId production_ = 0;
};

}  // namespace bakehouse
