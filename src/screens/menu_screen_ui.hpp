#pragma once
// The menu: a panel over the main screen with one item per secondary screen (market,
// prestige, achievements, daily, information). An item opens its screen and shows its
// selected look; pressing it again closes the screen. One item is open at a time, the
// menu and the shop exclude each other, and two dots tell of achievements and daily
// rewards waiting to be claimed.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class ScreenUI;
class ShopScreenUI;

class MenuScreenUI : public engine::Component {
public:
    engine::Ref<engine::Canvas> MenuScreenCanvas;
    bool isMenuBeingViewed = false;  // the dots are refreshed while set
    engine::Ref<ScreenUI> signInScreenUI;
    engine::Ref<ScreenUI> cookieMarketScreenUI;
    engine::Ref<ScreenUI> prestigeScreenUI;
    engine::Ref<ScreenUI> achievementScreenUI;
    engine::Ref<ScreenUI> eventScreenUI;
    engine::Ref<engine::AudioSource> MenuSounds;
    std::vector<engine::Ref<engine::Image>> AchievementNotification;  // element 0 is the menu's dot
    std::vector<engine::Ref<engine::Image>> EventNotification;        // element 0 is the menu's dot
    engine::Ref<engine::Animator> Anim;
    bool isAnimRunning = false;
    engine::Ref<engine::Canvas> OptionCanvas;  // the information canvas
    std::vector<engine::Ref<engine::Image>> MenuImage;  // market, prestige, trophy, daily, information
    std::vector<engine::Ref<engine::Button>> MenuButtons;
    std::vector<std::string> NewGameMenuSprite;
    // Per item: element 0 the idle look, element 1 the selected look (sprite names).
    std::vector<std::string> MarketMenuSprite;
    std::vector<std::string> PrestigeMenuSprite;
    std::vector<std::string> TrophyMenuSprite;
    std::vector<std::string> DailyMenuSprite;
    std::vector<std::string> InfoMenuSprite;
    std::vector<engine::Color> MenuImageColors;           // element 0 selected, element 1 idle
    std::vector<engine::Ref<engine::Animator>> MenuCanvasAmim;  // one per item canvas
    bool isAnimationOfMenuItemCanvasRunning = false;  // item presses are ignored while set
    engine::Ref<ShopScreenUI> shopScreenUI;

    // Opens or closes the menu; the shop passes true to let the close clip play first.
    // `isMenuBeingViewed` says which: the canvas stays up while a close clip plays, and a
    // toggle during that clip opens the menu again.
    void ToggleMenuScreenCanvas(bool overrideWait);
    // The item presses; ignored while the menu is closed or closing.
    void ToggleCookieMarketScreenCanvas();
    void TogglePrestigeScreenCanvas();
    void ToggleAchievementScreenCanvas();
    void ToggleEventScreenCanvas();
    void ToggleInfoScreenCanvas();
    // Closes every open item screen (0.25 s later) and the sign-in screen (at once).
    void CloseAllCanvas();

    engine::Routine StartAnimation(std::string animName, bool overrideWait);
    engine::Routine StartAnimationOfMenuItemCanvas(int id, std::string animName);
    // The dots, every 0.1 s while the menu is shown.
    engine::Routine UpdateDisplay();
    void StartMenuUpdate();

    void EnableAchievementNotification();
    void DisableAchievementNotification();
    void EnableEventNotification();
    void DisableEventNotification();
    void ToggleButtonInteractable(int index);
    bool IsMenuOpen() const;
    // Item `id` (market, prestige, trophy, daily, information) shows its screen as open.
    bool IsItemSelected(int id) const;

private:
    void PressItem(int id);
    // `closing`: the menu is closing and takes every item with it, even one whose open
    // clip still plays.
    void ToggleItem(int id, bool closing);
    // The screen of item `id`; none for the information canvas.
    ScreenUI* ItemScreen(int id) const;
    bool IsItemTargetOpen(int id) const;
    void OpenItemTarget(int id);
    void CloseItemTarget(int id);

    // Numbers of the latest menu clip and item clip started: when clips overlap, the
    // latest one decides the flags and the canvas at its end.
    unsigned menuClipsStarted_ = 0;
    unsigned itemClipsStarted_ = 0;
    // Items whose screen closes at the end of its close clip.
    std::array<bool, 5> itemClosing_{};
};

}  // namespace bakehouse
