/*
 * Opens and closes the menu sheet and the five screens reached from it, and keeps their clips,
 * sprites and canvases in step. A press goes through PressItem to ToggleItem, which starts one
 * clip for the sheet and one for the item. Opening enables the screen before its clip, while
 * closing turns it off only when the clip has ended. In between, the item already looks idle
 * though its screen is still open, and itemClosing_ marks that state. Counters of started clips
 * let a routine notice that a later clip has replaced its own.
 */
#include "screens/menu_screen_ui.hpp"

#include <array>

#include "progress/achievement_screen_ui.hpp"
#include "progress/event_screen_ui.hpp"
#include "screens/screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"

namespace bakehouse {
namespace {

// Used as the waiting time for the sheet's clips and the items' clips alike.
constexpr double ItemAnimationSeconds = 0.25;

// The values index Items, MenuImage, MenuCanvasAmim and itemClosing_, so a new or moved item must
// be placed alike in all of them.
enum ItemId : int { Market, Prestige, Trophy, Daily, Information };

// One menu item: its image and its canvas's animator share the index `id`.
struct MenuItem {
    // A pointer to member, so the constant table can name a sprite list that belongs to each menu
    // object. Element 0 of the list is the idle sprite, element 1 the selected one.
    std::vector<std::string> MenuScreenUI::*sprites;
    std::string_view openClip;
    std::string_view closeClip;
    bool clickSound;
};

// Rows stand in ItemId order. A closing clip's name must contain "Close" and an opening one's must
// not, because the item routine tells them apart by that word.
const std::array<MenuItem, 5> Items{{
    {&MenuScreenUI::MarketMenuSprite, "MarketCanvasOpen", "MarketCanvasClose", true},
    {&MenuScreenUI::PrestigeMenuSprite, "PrestigeCanvasOpen", "PrestigeCanvasClose", false},
    {&MenuScreenUI::TrophyMenuSprite, "TrophyCanvasOpen", "TrophyCanvasClose", true},
    {&MenuScreenUI::DailyMenuSprite, "DailyCanvasOpen", "DailyCanvasClose", true},
    {&MenuScreenUI::InfoMenuSprite, "InformationCanvasOpen", "InformationCanvasClose", true},
}};

void ShowDot(const std::vector<engine::Ref<engine::Image>>& dots, bool shown) {
    if (engine::Image* dot = engine::RefAt(dots, 0)) dot->enabled = shown;
}

}  // namespace

void MenuScreenUI::ToggleMenuScreenCanvas(bool overrideWait) {
    if (MenuSounds) MenuSounds->Play();
    if (!isMenuBeingViewed) {
        // The shop gives way to the menu. (The shop closes the menu when it opens, so a
        // menu that closes never finds the shop open.)
        if (shopScreenUI && shopScreenUI->isShopBeingViewed) shopScreenUI->ToggleShopScreenCanvas();
        // Set before StartMenuUpdate below, whose loop runs only while this is true. When the menu
        // closes, the loop started there ends on its first test.
        isMenuBeingViewed = true;
        if (MenuScreenCanvas) MenuScreenCanvas->enabled = true;
        StartCoroutine(StartAnimation("MenuOpen", overrideWait));
    } else {
        isMenuBeingViewed = false;
        // Runs before the sheet's own clip, since closing an item starts "MenuCloseWithItem".
        // Started afterwards, "MenuClose" is the latest clip and decides what happens to the
        // sheet.
        CloseAllCanvas();
        StartCoroutine(StartAnimation("MenuClose", overrideWait));
    }
    StartMenuUpdate();
}

void MenuScreenUI::ToggleCookieMarketScreenCanvas() { PressItem(Market); }
void MenuScreenUI::TogglePrestigeScreenCanvas() { PressItem(Prestige); }
void MenuScreenUI::ToggleAchievementScreenCanvas() { PressItem(Trophy); }
void MenuScreenUI::ToggleEventScreenCanvas() { PressItem(Daily); }
void MenuScreenUI::ToggleInfoScreenCanvas() { PressItem(Information); }

void MenuScreenUI::PressItem(int id) {
    // The tiles of a sheet that slides away take no presses.
    if (isMenuBeingViewed) ToggleItem(id, false);
}

// CloseAllCanvas passes closing as true, so its closings go through even while an item clip runs.
// An ordinary press is ignored until that clip has ended.
void MenuScreenUI::ToggleItem(int id, bool closing) {
    if (isAnimationOfMenuItemCanvasRunning && !closing) return;
    const MenuItem& item = Items[static_cast<std::size_t>(id)];
    if (item.clickSound && MenuSounds) MenuSounds->Play();
    engine::Image* image = engine::RefAt(MenuImage, static_cast<std::size_t>(id));
    const std::vector<std::string>& sprites = this->*item.sprites;
    if (!image || sprites.size() < 2) return;
    // The item's sprite records whether its screen is open.
    if (!IsItemSelected(id)) {
        // The open screen is closed first. The closing may start "MenuCloseWithItem", which the
        // opening clip started below then replaces on the sheet.
        CloseAllCanvas();
        OpenItemTarget(id);
        StartCoroutine(StartAnimation("MenuOpenWithItem", false));
        StartCoroutine(StartAnimationOfMenuItemCanvas(id, std::string(item.openClip)));
        image->sprite = sprites[1];
        if (!MenuImageColors.empty()) image->color = MenuImageColors[0];
    } else {
        // Keeps CloseAllCanvas from toggling this item again during its close clip. The sprite
        // turns idle below, so without the mark the screen would be taken for one opened past its
        // item and cut off.
        itemClosing_[static_cast<std::size_t>(id)] = true;
        StartCoroutine(StartAnimation("MenuCloseWithItem", false));
        StartCoroutine(StartAnimationOfMenuItemCanvas(id, std::string(item.closeClip)));
        image->sprite = sprites[0];
        if (MenuImageColors.size() > 1) image->color = MenuImageColors[1];
    }
}

void MenuScreenUI::CloseAllCanvas() {
    // The sign-in screen has no menu item, so the loop below would not reach it.
    if (signInScreenUI && signInScreenUI->IsScreenCanvasEnabled()) signInScreenUI->ToggleCanvas();
    for (const int id : {Market, Prestige, Trophy, Daily, Information}) {
        // A screen on its way out keeps its close clip.
        if (!IsItemTargetOpen(id) || itemClosing_[static_cast<std::size_t>(id)]) continue;
        // A screen opened past its item (the item still idle) is closed directly: its
        // item's toggle would take the opening path and come back here.
        if (IsItemSelected(id))
            ToggleItem(id, true);
        else
            CloseItemTarget(id);
    }
}

// Any sprite other than the idle one counts as selected. An item without an image or without
// sprites is never selected.
bool MenuScreenUI::IsItemSelected(int id) const {
    const engine::Image* image = engine::RefAt(MenuImage, static_cast<std::size_t>(id));
    const std::vector<std::string>& sprites = this->*Items[static_cast<std::size_t>(id)].sprites;
    return image && !sprites.empty() && image->sprite != sprites[0];
}

// Information has no screen object, only a canvas, so it gives null and callers handle that id
// first.
ScreenUI* MenuScreenUI::ItemScreen(int id) const {
    switch (id) {
        case Market: return cookieMarketScreenUI.get();
        case Prestige: return prestigeScreenUI.get();
        case Trophy: return achievementScreenUI.get();
        case Daily: return eventScreenUI.get();
        default: return nullptr;
    }
}

bool MenuScreenUI::IsItemTargetOpen(int id) const {
    if (id == Information) return OptionCanvas && OptionCanvas->enabled;
    const ScreenUI* screen = ItemScreen(id);
    return screen && screen->IsScreenCanvasEnabled();
}

void MenuScreenUI::OpenItemTarget(int id) {
    // ToggleCanvas flips the state, so without this test a screen that is already open would be
    // closed.
    if (IsItemTargetOpen(id)) return;
    if (id == Information) {
        if (OptionCanvas) OptionCanvas->enabled = true;
    } else if (ScreenUI* screen = ItemScreen(id)) {
        screen->ToggleCanvas();
    }
}

void MenuScreenUI::CloseItemTarget(int id) {
    // Past this test the target is known to exist and to be open, so it is used below without a
    // null check.
    if (!IsItemTargetOpen(id)) return;
    if (id == Information)
        OptionCanvas->enabled = false;
    else
        ItemScreen(id)->ToggleCanvas();
}

engine::Routine MenuScreenUI::StartAnimation(std::string animName, bool overrideWait) {
    const unsigned clip = ++menuClipsStarted_;
    if (Anim) Anim->Play(animName);
    isAnimRunning = true;
    // Only a true overrideWait holds the routine for the clip's length. With false it goes
    // straight on, and "MenuClose" turns the canvas off without a delay.
    if (overrideWait) co_await engine::Wait{ItemAnimationSeconds};
    // A later clip took the sheet over (the menu opened again during its close clip).
    if (clip != menuClipsStarted_) co_return;
    isAnimRunning = false;
    if (animName == "MenuClose" && MenuScreenCanvas) MenuScreenCanvas->enabled = false;
}

// The name is taken by value because the routine still reads it after the wait, when the caller's
// string may be gone.
engine::Routine MenuScreenUI::StartAnimationOfMenuItemCanvas(int id, std::string animName) {
    const unsigned clip = ++itemClipsStarted_;
    if (engine::Animator* animator = engine::RefAt(MenuCanvasAmim, static_cast<std::size_t>(id)))
        animator->Play(animName);
    isAnimationOfMenuItemCanvasRunning = true;
    co_await engine::Wait{ItemAnimationSeconds};
    // When one item closes as another opens, two clips run. The first to end finds a higher count
    // and leaves the flag set, so presses stay blocked until the later one is done.
    if (clip == itemClipsStarted_) isAnimationOfMenuItemCanvasRunning = false;
    if (animName.find("Close") != std::string::npos) {
        // Done whether or not a later clip has started, because it concerns this item's own screen
        // and not the shared flag.
        itemClosing_[static_cast<std::size_t>(id)] = false;
        CloseItemTarget(id);
    }
}

// Ends by itself at the first test after the menu closes, at most about 0.1 s later.
engine::Routine MenuScreenUI::UpdateDisplay() {
    while (isMenuBeingViewed) {
        if (AchievementScreenUI::isNotifying)
            EnableAchievementNotification();
        else
            DisableAchievementNotification();
        if (EventScreenUI::isDailyScreenNotifying)
            EnableEventNotification();
        else
            DisableEventNotification();
        co_await engine::Wait{0.1};
    }
}

void MenuScreenUI::StartMenuUpdate() { StartCoroutine(UpdateDisplay()); }

void MenuScreenUI::EnableAchievementNotification() { ShowDot(AchievementNotification, true); }
void MenuScreenUI::DisableAchievementNotification() { ShowDot(AchievementNotification, false); }
void MenuScreenUI::EnableEventNotification() { ShowDot(EventNotification, true); }
void MenuScreenUI::DisableEventNotification() { ShowDot(EventNotification, false); }

// Flips the state instead of setting it, so a second call undoes the first. A negative index is
// refused before the cast, which would turn it into a huge position.
void MenuScreenUI::ToggleButtonInteractable(int index) {
    if (index < 0) return;
    if (engine::Button* button = engine::RefAt(MenuButtons, static_cast<std::size_t>(index)))
        button->interactable = !button->interactable;
}

// Reads the canvas rather than isMenuBeingViewed, so the menu still counts as open while a waited
// close clip plays.
bool MenuScreenUI::IsMenuOpen() const { return MenuScreenCanvas && MenuScreenCanvas->enabled; }

}  // namespace bakehouse
