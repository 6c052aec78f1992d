/*
 * Sends Escape and a phone's back key through SDL's event queue and checks which canvases are
 * still shown afterwards. Press queues a key down and a key up, then drains the queue into
 * FeedBackKey together with the scene, so a screen is told to close inside that call. Run lets
 * scene time pass, which matters for a screen that slides out before it goes. SDL's events start
 * before the scene is set up and stop after it is torn down.
 */
#include "engine/sdl/back_key.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "economy/offline_screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

// The whole game scene, its keys coming through SDL's own queue as the main loop gets them.
class BackKeyTest : public testing::PlayedScene {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        PlayedScene::SetUp();
    }
    void TearDown() override {
        PlayedScene::TearDown();
        SDL_Quit();
    }

    void Press(SDL_Scancode scancode, SDL_Keycode key, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        // SDL_PushEvent copies the event into the queue, so the same struct can be turned into the
        // key up below. It returns 1 when queued, 0 when a filter drops it and a negative number
        // on error.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event received;
        while (SDL_PollEvent(&received)) engine::sdl::FeedBackKey(received, *scene);
    }
    void Escape() { Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }
};

TEST_F(BackKeyTest, EscapeClosesTheTopmostScreenAndOnTheMainScreenDoesNothing) {
    Tap("MenuButton");
    Tap("InformationItem");
    Run(0.3);
    Tap("OpenSignInButton");
    ASSERT_TRUE(Shown("SignInCanvas"));

    Escape();
    EXPECT_FALSE(Shown("SignInCanvas"));
    EXPECT_TRUE(Shown("InformationCanvas"));
    Escape();
    EXPECT_TRUE(Shown("InformationCanvas")) << "it slides out first";
    EXPECT_TRUE(Shown("MenuCanvas"));
    Run(0.3);
    EXPECT_FALSE(Shown("InformationCanvas"));
    EXPECT_TRUE(Shown("MenuCanvas"));
    Escape();
    EXPECT_FALSE(Shown("MenuCanvas"));
    EXPECT_FALSE(menu->isMenuBeingViewed);

    Tap("ShopButton");
    ASSERT_TRUE(Shown("ShopCanvas"));
    Escape();
    EXPECT_FALSE(Shown("ShopCanvas"));
    EXPECT_FALSE(scene->FindObjectOfType<ShopScreenUI>()->isShopBeingViewed);

    // The main screen: nothing opens, nothing quits.
    Escape();
    Run(0.3);
    for (const char* canvas : {"MenuCanvas", "ShopCanvas", "InformationCanvas", "SignInCanvas"})
        EXPECT_FALSE(Shown(canvas)) << canvas;
    EXPECT_TRUE(Shown("GameCanvas"));
}

TEST_F(BackKeyTest, APhonesBackKeyClosesTheMenuAndTheOfflineDialogButARepeatIsNoPress) {
    Tap("MenuButton");
    // A held key sends further key downs with the repeat flag set; if they counted, one long press
    // would close one screen after another.
    Press(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, true);
    EXPECT_TRUE(Shown("MenuCanvas"));
    Press(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    EXPECT_FALSE(Shown("MenuCanvas"));

    // The offline dialog lies over everything; back takes it first.
    Tap("ShopButton");
    // Enabled by hand, so the dialog lies over the open shop without any time away being played.
    scene->FindObjectOfType<OfflineScreenUI>()->OfflineScreenCanvas->enabled = true;
    Press(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    EXPECT_FALSE(Shown("OfflineCanvas"));
    EXPECT_TRUE(Shown("ShopCanvas"));
}

}  // namespace
}  // namespace bakehouse
