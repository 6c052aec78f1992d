#include "engine/sdl/back_key.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "economy/offline_screen_ui.hpp"
#include "engine/input.hpp"
#include "engine/widgets.hpp"
#include "state/save_data.hpp"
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

    void Press(SDL_Scancode scancode, SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        Deliver();
    }
    // A game controller's button, as SDL reports it.
    void PressPad(SDL_GameControllerButton button) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = SDL_PRESSED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        Deliver();
    }
    // As the main loop hands each event on.
    void Deliver() {
        SDL_Event received;
        while (SDL_PollEvent(&received)) {
            engine::sdl::FeedBackKey(received, *scene);
            engine::sdl::FeedNavigation(received, *scene);
        }
    }
    std::string Focused() const {
        const engine::Button* button = scene->input().focused();
        return button ? button->gameObject().name() : "";
    }
    void Tab(bool shift = false) { Press(SDL_SCANCODE_TAB, SDLK_TAB, false, shift ? KMOD_LSHIFT : KMOD_NONE); }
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

// Tab moves a visible focus over the topmost screen's buttons in reading order, and Enter
// presses the focused one; Shift+Tab goes back; Escape closes the screen and the focus goes.
TEST_F(BackKeyTest, TabMovesAFocusRingOverTheTopmostScreenAndEnterPresses) {
    const engine::GameObject& ring = *scene->Find("FocusRing");
    EXPECT_FALSE(ring.activeSelf()) << "no ring before a key";
    Tab();
    EXPECT_EQ(Focused(), "MakeCookieButton") << "the cookie comes first, above the bar";
    EXPECT_TRUE(ring.activeSelf());
    const engine::Rect cookie = scene->Find("MakeCookieButton")->WorldRect(), around = ring.WorldRect();
    EXPECT_LT(around.x, cookie.x);
    EXPECT_GT(around.x + around.width, cookie.x + cookie.width) << "the ring surrounds the focused button";
    Tab();
    EXPECT_EQ(Focused(), "MenuButton");
    Tab();
    EXPECT_EQ(Focused(), "ShopButton");
    Tab();
    EXPECT_EQ(Focused(), "SignOutButton") << "under the bar";
    Tab();
    EXPECT_EQ(Focused(), "MakeCookieButton") << "the focus wraps";
    Tab(true);
    EXPECT_EQ(Focused(), "SignOutButton");
    Tab(true);
    Tab(true);
    EXPECT_EQ(Focused(), "MenuButton");

    Press(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(menu->isMenuBeingViewed);
    Run(0.5);
    Tab();
    EXPECT_EQ(Focused(), "MarketItem") << "the menu is on top now: its first tile";
    Tab();
    Tab();
    Tab();
    Tab();
    EXPECT_EQ(Focused(), "InformationItem");
    Tab();
    EXPECT_EQ(Focused(), "SoundItem");
    Tab();
    EXPECT_EQ(Focused(), "MenuButton") << "the bar stays in reach over the menu";
    Press(SDL_SCANCODE_SPACE, SDLK_SPACE);
    EXPECT_FALSE(menu->isMenuBeingViewed) << "Space presses as Enter does";
    Escape();
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(ring.activeSelf());
}

// A game controller plays as the keyboard does: the D-pad moves, A presses, B goes back.
TEST_F(BackKeyTest, AGameControllersDPadMovesAPressesAndBGoesBack) {
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Focused(), "MenuButton");
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), "MenuButton");
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    PressPad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Shown("ShopCanvas"));
    PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Shown("ShopCanvas"));
}

// The arrow keys scroll the list of the topmost screen; Tab brings a row out of view into it.
TEST_F(BackKeyTest, TheArrowKeysScrollTheListAndTheFocusBringsItsRowIntoView) {
    Tap("ShopButton");
    Run(0.5);
    const engine::ScrollView& list = *scene->Find("ProducePage")->GetComponent<engine::ScrollView>();
    Press(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Press(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    EXPECT_GT(list.scrollOffset(), 0) << "held, the key goes on scrolling";
    const float scrolled = list.scrollOffset();
    Press(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_LT(list.scrollOffset(), scrolled);

    SaveData::current().CookieDoughCount = 1e30;  // every row pressable
    Step(0.2);
    // Shift+Tab from the bar goes up to the last row, at the end of the list.
    for (int press = 0; press < 10 && Focused() != "BuyButton"; ++press) Tab(true);
    const engine::Button* last = scene->input().focused();
    ASSERT_NE(last, nullptr);
    const engine::Rect row = last->gameObject().WorldRect(), view = list.gameObject().WorldRect();
    EXPECT_GE(row.y, view.y - 0.5f);
    EXPECT_LE(row.y + row.height, view.y + view.height + 0.5f) << "the focused row is in view";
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
