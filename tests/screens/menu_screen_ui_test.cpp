/*
 * Drives the menu screen with a hand-stepped clock and checks how its items, the shop and the
 * sign-in screen open and close around one another. The fixture wires a whole scene in SetUp, and
 * the tests then call the toggle methods directly and move time on with Step. Each registered clip
 * lasts 0.25 seconds, so steps that stop short of that length, or land on it, separate what a
 * toggle does at once from what it leaves to the end of a clip. Because shop and menu hold
 * pointers to each other, a toggle on either side can change both.
 */
#include "screens/menu_screen_ui.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/event_screen_ui.hpp"
#include "screens/screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"
#include "support/fake_clock_scene.hpp"

namespace bakehouse {
namespace {

// The values double as indices into screens, MenuImage and MenuCanvasAmim, so their order must
// match the order in which SetUp fills those lists. Information is 4, one past the end of the
// four-element screens array, and needs its own branch wherever a screen is looked up.
enum Item { Market, Prestige, Trophy, Daily, Information };

// The menu with its five items over four stand-in screens and the information canvas,
// a sign-in screen and a shop.
struct MenuTest : testing::FakeClockScene {
    MenuScreenUI* menu = nullptr;
    std::array<ScreenUI*, 4> screens{};
    ScreenUI* signIn = nullptr;
    engine::Canvas* info = nullptr;
    ShopScreenUI* shop = nullptr;
    engine::AudioSource* click = nullptr;

    // Canvas and screen share one root object, and the canvas starts disabled so that the first
    // toggle opens the screen.
    static ScreenUI& AddScreen(engine::Scene& scene, const std::string& name) {
        engine::GameObject& root = scene.AddRoot(name);
        auto& screen = root.AddComponent<ScreenUI>();
        screen.screenCanvas = &root.AddComponent<engine::Canvas>();
        screen.screenCanvas->enabled = false;
        return screen;
    }

    void SetUp() override {
        FakeClockScene::SetUp();
        // Built in index order, so screens[Market] is Screen0 and screens[Daily] is Screen3.
        for (std::size_t i = 0; i < screens.size(); ++i) screens[i] = &AddScreen(*scene, "Screen" + std::to_string(i));
        signIn = &AddScreen(*scene, "SignIn");
        engine::GameObject& infoObject = scene->AddRoot("Information");
        info = &infoObject.AddComponent<engine::Canvas>();
        info->enabled = false;

        engine::GameObject& shopObject = scene->AddRoot("Shop");
        shop = &shopObject.AddComponent<ShopScreenUI>();
        shop->ShopScreenCanvas = &shopObject.AddComponent<engine::Canvas>();
        shop->ShopScreenCanvas->enabled = false;

        engine::GameObject& root = scene->AddRoot("Menu");
        menu = &root.AddComponent<MenuScreenUI>();
        menu->MenuScreenCanvas = &root.AddComponent<engine::Canvas>();
        menu->MenuScreenCanvas->enabled = false;
        click = &root.AddComponent<engine::AudioSource>();
        menu->MenuSounds = click;
        menu->Anim = &root.AddComponent<engine::Animator>();
        menu->cookieMarketScreenUI = screens[Market];
        menu->prestigeScreenUI = screens[Prestige];
        menu->achievementScreenUI = screens[Trophy];
        menu->eventScreenUI = screens[Daily];
        menu->signInScreenUI = signIn;
        menu->OptionCanvas = info;
        menu->shopScreenUI = shop;
        // The link runs both ways: the menu closes the shop through shopScreenUI, and the shop
        // closes the menu through this pointer.
        shop->menuScreenUI = menu;
        menu->MarketMenuSprite = {"market", "market_on"};
        menu->PrestigeMenuSprite = {"prestige", "prestige_on"};
        menu->TrophyMenuSprite = {"trophy", "trophy_on"};
        menu->DailyMenuSprite = {"daily", "daily_on"};
        menu->InfoMenuSprite = {"info", "info_on"};
        menu->MenuImageColors = {engine::Color::Hex(0xe8892a), engine::Color::Hex(0xffffff)};
        // This order must follow Item, since the images and animators are reached by its values.
        // Each image starts on the first sprite of its pair, which has no _on ending, so no item
        // counts as selected at first.
        for (const char* sprite : {"market", "prestige", "trophy", "daily", "info"}) {
            engine::GameObject& item = root.AddChild(sprite);
            auto& image = item.AddComponent<engine::Image>();
            image.sprite = sprite;
            menu->MenuImage.emplace_back(&image);
            menu->MenuCanvasAmim.emplace_back(&item.AddComponent<engine::Animator>());
        }
        // One length for all the clips keeps the arithmetic in the tests simple: 0.2 + 0.05 or 0.1
        // + 0.15 reaches the end of a clip.
        for (const char* clip : {"MenuOpen", "MenuClose", "MenuOpenWithItem", "MenuCloseWithItem", "MarketCanvasOpen",
                                 "MarketCanvasClose", "PrestigeCanvasOpen", "PrestigeCanvasClose", "TrophyCanvasOpen",
                                 "TrophyCanvasClose", "DailyCanvasOpen", "DailyCanvasClose", "InformationCanvasOpen",
                                 "InformationCanvasClose"})
            scene->RegisterClip({clip, 0.25, {}});
        menu->AchievementNotification.emplace_back(&root.AddChild("TrophyDot").AddComponent<engine::Image>());
        menu->EventNotification.emplace_back(&root.AddChild("DailyDot").AddComponent<engine::Image>());
        // Comes last, so that components start with their references already wired.
        scene->Begin();
    }
    // Judges by the sprite on display, for example market_on against market, and not by a flag
    // kept in the menu.
    bool Selected(Item item) const { return menu->MenuImage[item]->sprite.ends_with("_on"); }
    bool Open(Item item) const { return item == Information ? info->enabled : screens[item]->IsScreenCanvasEnabled(); }
};

TEST_F(MenuTest, PressingAnotherItemClosesTheOpenOneAQuarterSecondLaterAndOpensItsOwnAtOnce) {
    menu->ToggleMenuScreenCanvas(false);
    menu->ToggleCookieMarketScreenCanvas();
    // Checked with no Step in between, so the canvas has to come up inside the toggle itself.
    ASSERT_TRUE(Open(Market));
    // Colour 0 belongs to the selected item and colour 1 to an unselected one, as the check after
    // the prestige press shows.
    EXPECT_EQ(menu->MenuImage[Market]->color, menu->MenuImageColors[0]);
    // Lets the market's open clip run out, so the next press does not fall inside a running item
    // animation.
    Step(0.25);

    menu->TogglePrestigeScreenCanvas();
    EXPECT_TRUE(Open(Prestige));
    EXPECT_TRUE(Open(Market));
    EXPECT_TRUE(Selected(Prestige));
    EXPECT_FALSE(Selected(Market));
    EXPECT_EQ(menu->MenuImage[Market]->color, menu->MenuImageColors[1]);
    EXPECT_EQ(menu->MenuCanvasAmim[Market]->lastPlayed(), "MarketCanvasClose");
    EXPECT_EQ(menu->MenuCanvasAmim[Prestige]->lastPlayed(), "PrestigeCanvasOpen");
    // Stops 0.01 short of the clip's end to prove the market canvas is still up; the next step
    // reaches 0.25 and takes it down.
    Step(0.24);
    EXPECT_TRUE(Open(Market));
    Step(0.01);
    EXPECT_FALSE(Open(Market));
    EXPECT_TRUE(Open(Prestige));
    // Prestige is left out because it is the one item that should be selected here.
    for (Item item : {Market, Trophy, Daily, Information}) EXPECT_FALSE(Selected(item)) << item;
}

TEST_F(MenuTest, ASecondPressWithinTheItemAnimationIsIgnored) {
    menu->ToggleMenuScreenCanvas(false);
    // Taken after the menu has opened, so a sound made by that opening cannot disturb the count.
    const int clicks = click->playCount();
    menu->ToggleAchievementScreenCanvas();
    // 0.2 is still inside the 0.25 second open clip, so the repeated press must change neither the
    // canvas nor the click count.
    Step(0.2);
    menu->ToggleAchievementScreenCanvas();
    EXPECT_TRUE(Open(Trophy));
    EXPECT_TRUE(Selected(Trophy));
    EXPECT_EQ(click->playCount(), clicks + 1);

    Step(0.05);
    menu->ToggleAchievementScreenCanvas();  // the animation is over: this one closes
    EXPECT_FALSE(Selected(Trophy));
    Step(0.25);
    EXPECT_FALSE(Open(Trophy));
}

TEST_F(MenuTest, OnlyThePrestigeItemOpensWithoutAClick) {
    menu->ToggleMenuScreenCanvas(false);
    const int clicks = click->playCount();
    menu->TogglePrestigeScreenCanvas();
    EXPECT_EQ(click->playCount(), clicks);
    Step(0.25);
    menu->ToggleInfoScreenCanvas();  // closes prestige through its own toggle: still silent
    // The one extra click belongs to the information item; closing prestige adds none.
    EXPECT_EQ(click->playCount(), clicks + 1);
    EXPECT_TRUE(info->enabled);
}

TEST_F(MenuTest, TheMenuButtonHidesTheMenuAtOnceAndTheOpenScreenAQuarterSecondLater) {
    menu->ToggleMenuScreenCanvas(false);
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_EQ(menu->Anim->lastPlayed(), "MenuOpen");
    menu->ToggleEventScreenCanvas();
    // Ends the daily item's open clip, so the menu button is pressed with no item animation
    // running.
    Step(0.25);

    menu->ToggleMenuScreenCanvas(false);
    EXPECT_FALSE(menu->IsMenuOpen());
    // The menu goes down without a Step, while the daily canvas stays up for its own close clip.
    EXPECT_FALSE(menu->isMenuBeingViewed);
    EXPECT_TRUE(Open(Daily));
    Step(0.25);
    EXPECT_FALSE(Open(Daily));
    EXPECT_FALSE(Selected(Daily));
}

TEST_F(MenuTest, TheSignInScreenClosesAtOnceWithTheMenu) {
    menu->ToggleMenuScreenCanvas(false);
    // Opened through its own toggle and not through a menu item. No time passes before the last
    // check, so the menu's toggle must close it directly.
    signIn->ToggleCanvas();
    menu->ToggleMenuScreenCanvas(false);
    EXPECT_FALSE(signIn->IsScreenCanvasEnabled());
}

TEST_F(MenuTest, TheMenuAndTheShopExcludeEachOther) {
    // The shop opens first here to test the menu closing it; the second half tests the opposite
    // direction.
    shop->ToggleShopScreenCanvas();
    ASSERT_TRUE(shop->isShopBeingViewed);
    menu->ToggleMenuScreenCanvas(false);
    EXPECT_FALSE(shop->isShopBeingViewed);
    EXPECT_FALSE(shop->ShopScreenCanvas->enabled);
    EXPECT_TRUE(menu->IsMenuOpen());

    menu->ToggleCookieMarketScreenCanvas();
    Step(0.25);
    shop->ToggleShopScreenCanvas();
    EXPECT_TRUE(shop->isShopBeingViewed);
    // The two menu queries part here: isMenuBeingViewed drops as soon as the shop opens, but
    // IsMenuOpen holds until the close clip ends.
    EXPECT_FALSE(menu->isMenuBeingViewed);
    // The shop lets the menu's and the market's close clips play before they go.
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_TRUE(Open(Market));
    EXPECT_EQ(menu->MenuCanvasAmim[Market]->lastPlayed(), "MarketCanvasClose");
    Step(0.25);
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(Open(Market));
}

TEST_F(MenuTest, TheMenuButtonDuringTheShopsCloseClipClosesTheShopAndBringsTheMenuBack) {
    menu->ToggleMenuScreenCanvas(false);
    shop->ToggleShopScreenCanvas();
    Step(0.1);
    // The menu's canvas is still up for its close clip; the menu opens again over it.
    menu->ToggleMenuScreenCanvas(false);
    EXPECT_FALSE(shop->isShopBeingViewed);
    EXPECT_TRUE(menu->isMenuBeingViewed);
    EXPECT_EQ(menu->Anim->lastPlayed(), "MenuOpen");
    // Together with the earlier 0.1 this reaches 0.25, the moment the interrupted close would have
    // taken the canvas down.
    Step(0.15);  // the close clip's end leaves the reopened menu alone
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_FALSE(menu->isAnimRunning);
}

TEST_F(MenuTest, TheShopTwiceWithinTheCloseClipLeavesBothClosed) {
    menu->ToggleMenuScreenCanvas(false);
    shop->ToggleShopScreenCanvas();
    Step(0.05);
    shop->ToggleShopScreenCanvas();
    EXPECT_FALSE(shop->isShopBeingViewed);
    EXPECT_FALSE(menu->isMenuBeingViewed);
    // 0.05 + 0.2 completes the menu's close clip. Closing the shop again in between neither
    // reopens the menu nor stops that clip.
    Step(0.2);
    EXPECT_FALSE(menu->IsMenuOpen());
}

TEST_F(MenuTest, TheTilesOfAClosingMenuTakeNoPresses) {
    menu->ToggleMenuScreenCanvas(false);
    shop->ToggleShopScreenCanvas();
    // No time has passed since the shop opened, so the menu's canvas is still up when this press
    // arrives and the press has to be refused.
    menu->ToggleCookieMarketScreenCanvas();
    EXPECT_FALSE(Open(Market));
    EXPECT_FALSE(Selected(Market));
}

TEST_F(MenuTest, TheShopDuringAnItemsOpenClipStillClosesTheItemWithItsClip) {
    menu->ToggleMenuScreenCanvas(false);
    menu->ToggleCookieMarketScreenCanvas();
    Step(0.1);
    shop->ToggleShopScreenCanvas();
    EXPECT_FALSE(Selected(Market));
    EXPECT_EQ(menu->MenuCanvasAmim[Market]->lastPlayed(), "MarketCanvasClose");
    // Time is now 0.3. The open clip would have ended at 0.25, while the close clip began at 0.1
    // and runs to 0.35, so the canvas and the running flag must both hold until the last step of
    // 0.05.
    Step(0.2);  // the open clip's end does not cut the close clip short
    EXPECT_TRUE(Open(Market));
    EXPECT_TRUE(menu->isAnimationOfMenuItemCanvasRunning);
    Step(0.05);
    EXPECT_FALSE(Open(Market));
    EXPECT_FALSE(menu->isAnimationOfMenuItemCanvasRunning);
}

TEST_F(MenuTest, TheDotsFollowTheFlagsOnlyWhileTheMenuIsShown) {
    menu->ToggleMenuScreenCanvas(false);
    AchievementScreenUI::isNotifying = true;
    // The flags are static and the menu is not told of a change; the dots catch up as time moves
    // on.
    Step(0.1);
    EXPECT_TRUE(menu->AchievementNotification[0]->enabled);
    EXPECT_FALSE(menu->EventNotification[0]->enabled);
    EventScreenUI::isDailyScreenNotifying = true;
    AchievementScreenUI::isNotifying = false;
    Step(0.1);
    EXPECT_FALSE(menu->AchievementNotification[0]->enabled);
    EXPECT_TRUE(menu->EventNotification[0]->enabled);

    menu->ToggleMenuScreenCanvas(false);
    // The daily dot was lit when the menu closed. Clearing the flag now must leave it lit, and two
    // steps give a leftover refresh the chance to show itself.
    EventScreenUI::isDailyScreenNotifying = false;
    Step(0.1);
    Step(0.1);
    EXPECT_TRUE(menu->EventNotification[0]->enabled);
}

TEST_F(MenuTest, AMenuButtonCanBeMadeUnpressableAndPressableAgain) {
    auto& button = scene->Find("Menu")->AddChild("Button").AddComponent<engine::Button>();
    // SetUp adds no entries to MenuButtons, so this button gets index 0.
    menu->MenuButtons.emplace_back(&button);
    menu->ToggleButtonInteractable(0);
    EXPECT_FALSE(button.interactable);
    menu->ToggleButtonInteractable(0);
    EXPECT_TRUE(button.interactable);
}

}  // namespace
}  // namespace bakehouse
