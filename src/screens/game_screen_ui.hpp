#pragma once
// The main game screen, always visible under the other screens: the big cookie, the
// cookie and dough totals with their rates, the level and its bar, the tip line, the
// notification dot, the menu and shop buttons and the widgets of the timed bonus.
// Once the game has started it refreshes its widgets from the record ten times a second.

#include <string>
#include <vector>

#include "engine/animation.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class GameScreenUIMechanics;
class MenuScreenUI;
class ShopScreenUI;

class GameScreenUI : public engine::Component {
public:
    // The timed bonus's widgets, which the bonus drives.
    engine::Ref<engine::GameObject> AdBonusButton;
    engine::Ref<engine::Button> AdBonusButtonButton;
    std::vector<engine::Color> Colors;
    engine::Ref<engine::Image> AdBonusButtonImg;
    engine::Ref<engine::Image> AdTimedPowerUpImage;
    std::vector<std::string> AdImage;  // sprite names
    engine::Ref<engine::Text> AdTimer;

    engine::Ref<engine::Text> CookieText;
    engine::Ref<engine::Text> CookieDoughText;
    engine::Ref<engine::Text> CookiePerSecondText;
    engine::Ref<engine::Text> CookieDoughPerSecondText;
    engine::Ref<MenuScreenUI> menuScreenUI;
    engine::Ref<ShopScreenUI> shopScreenUI;
    engine::Ref<GameScreenUIMechanics> gameScreenUIMechanics;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Animator> scrollAnimation;  // plays "ScrollableTips" for each new tip
    engine::Ref<engine::Slider> LevelUpSlider;      // experience over what the level needs
    engine::Ref<engine::Text> tipsText;
    std::vector<engine::Ref<engine::Image>> Notifications;  // element 0 is the screen's dot

    // Starts the wait for the game to start and the tip line.
    void Start() override;

    // The big cookie's press.
    void BakeCookie();
    // The menu button.
    void ToggleMainMenuCanvas();
    // The shop button.
    void ToggleShopScreenCanvas();
    // The sign-out control.
    void logout();

    // The timed bonus's offer: shown while no bonus runs, pressable unless one runs.
    void ShowAdBonusCanvas();
    void HideAdBonusCanvas();
    void DisableAdButton();
    void EnableAdButton();
    // The running kind's icon and colour.
    void UpdatePowerUp();
    // The countdown of the running bonus, "x2 Bonus: mm:ss".
    void SetPowerUp();
    // The idle icon and "x2 Bonus Ready!".
    void ResetPowerUp();

    void SetCookieText(double value);
    void SetCookieDoughText(double value);
    void SetCookiePerSecond(double value);
    void SetCookieDoughPerSecond(double value);
    // Runs the level-up check, then shows the level.
    void SetLevelValue();
    // Shows `value` experience against what the current level needs.
    void SetSliderValue(double value);
    void EnableNotification();
    void DisableNotification();
    // One pass of the refresh: totals, rates, level and dot from the record. The start-up
    // runs one before the game canvas first shows, so no total shows its scene value.
    void RefreshDisplay();

private:
    engine::Routine WaitForLoad();
    engine::Routine UpdateDisplay();
    engine::Routine ScrollTips();
};

}  // namespace bakehouse
