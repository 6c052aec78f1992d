/*
 * Checks how the game's window is sized and placed, then how its fullscreen keys behave. The first
 * two tests are plain arithmetic on tables of display areas and expected sizes, and run without
 * starting SDL's video. The key tests open a window on the offscreen driver, send key events
 * through SDL's queue and read the outcome from the window's own flags.
 */
#include "engine/sdl/desktop_window.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform.hpp"

namespace engine::sdl {
namespace {

TEST(DesktopWindowTest, TheWindowFitsTheDisplayAndGrowsOnLargeOnes) {
    struct Case {
        const char* what;
        SDL_Rect usable;
        SDL_Point window;
    };
    // The sizes are nine tenths of the tighter side at 9:16, rounded. For 1920x1050 the height is
    // 945 and the width 945 * 9 / 16 = 531.6, so 532; at 600x1900 the width rules, and 540 gives
    // 960.
    const Case cases[] = {
        {"a laptop: a little smaller than the screen", {0, 0, 1366, 728}, {369, 655}},
        {"full HD", {0, 0, 1920, 1050}, {532, 945}},
        {"4K: twice the screen", {0, 0, 3840, 2130}, {1078, 1917}},
        {"a narrow portrait display: the width decides", {0, 0, 600, 1900}, {540, 960}},
    };
    for (const Case& c : cases) {
        const SDL_Point fitted = FitWindowToDisplay(c.usable);
        EXPECT_EQ(fitted.x, c.window.x) << c.what;
        EXPECT_EQ(fitted.y, c.window.y) << c.what;
    }
}

TEST(DesktopWindowTest, TheWindowOpensWhollyOnTheUsableAreaKeepingTheShapeAskedFor) {
    struct Case {
        const char* what;
        SDL_Point asked;
        SDL_Rect usable;
        SDL_Rect place;
    };
    // Both sides share one scale, the smaller ratio and at most 1. 720x1280 on 1920x1000 scales by
    // 1000 / 1280 to a width of 562.5, rounded to 563; half of the 1357 left over is cut to 678,
    // and -1920 + 678 gives -1242.
    const Case cases[] = {
        {"too tall: as tall as the area, its shape kept", {720, 1280}, {0, 0, 1280, 1024}, {352, 0, 576, 1024}},
        {"too wide and too tall: the tighter side decides", {7680, 4320}, {0, 0, 1920, 1050}, {26, 0, 1867, 1050}},
        {"too wide only", {3000, 500}, {0, 0, 1500, 1000}, {0, 375, 1500, 250}},
        {"a size that fits is kept, centred", {540, 960}, {0, 0, 1920, 1050}, {690, 45, 540, 960}},
        {"exactly the usable area", {1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"a panel above, the display left of another", {720, 1280}, {-1920, 40, 1920, 1000}, {-1242, 40, 563, 1000}},
        {"nothing asked: the portrait screen fitted", {0, 0}, {0, 0, 1920, 1050}, {694, 52, 532, 945}},
    };
    for (const Case& c : cases) {
        const SDL_Rect place = PlaceWindow(c.asked, c.usable);
        EXPECT_EQ(place.x, c.place.x) << c.what;
        EXPECT_EQ(place.y, c.place.y) << c.what;
        EXPECT_EQ(place.w, c.place.w) << c.what;
        EXPECT_EQ(place.h, c.place.h) << c.what;
        // Guards the table too: an expected rectangle that hung over an edge could pass the four
        // checks above but not these.
        EXPECT_GE(place.x, c.usable.x) << c.what;
        EXPECT_GE(place.y, c.usable.y) << c.what;
        EXPECT_LE(place.x + place.w, c.usable.x + c.usable.w) << c.what;
        EXPECT_LE(place.y + place.h, c.usable.y + c.usable.h) << c.what;
    }
}

// A real window of SDL's offscreen driver, and keys that go through SDL's event queue.
struct DesktopWindowKeysTest : ::testing::Test {
    SDL_Window* window = nullptr;

    void SetUp() override {
        ResetProcessState();
        // SDL picks its driver when video starts, so the hint must come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Bakehouse", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // gtest calls this even after a failed assertion in SetUp, when there may be no window.
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        ResetProcessState();
    }

    // Queues the key as SDL would report it, then hands what the queue gives back to the
    // window's key handling, as the main loop does.
    bool Press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = modifiers;
        EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        bool handled = false;
        SDL_Event queued;
        // Empties the queue, so that window events from one toggle don't linger into the next
        // press. The handler stands left of || so that it still sees a key after an earlier one
        // was handled.
        while (SDL_PollEvent(&queued))
            if (queued.type == SDL_KEYDOWN) handled = HandleWindowKey(window, queued) || handled;
        return handled;
    }
    // The mask includes the plain fullscreen bit, so either kind of fullscreen counts.
    bool Fullscreen() const { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
};

TEST_F(DesktopWindowKeysTest, F11AndAltEnterSwitchBetweenFullscreenAndAWindow) {
    EXPECT_FALSE(Fullscreen());
    EXPECT_TRUE(Press(SDLK_F11));
    EXPECT_TRUE(Fullscreen());
    EXPECT_FALSE(Press(SDLK_F11, KMOD_NONE, true)) << "a held key does not toggle again and again";
    EXPECT_TRUE(Fullscreen());
    EXPECT_TRUE(Press(SDLK_F11));
    EXPECT_FALSE(Fullscreen());

    EXPECT_TRUE(Press(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(Fullscreen());
    EXPECT_TRUE(Press(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(Fullscreen());
    EXPECT_FALSE(Press(SDLK_RETURN)) << "Enter alone is no toggle";
    EXPECT_FALSE(Press(SDLK_ESCAPE)) << "Escape is the game's, not the window's";
    EXPECT_FALSE(Fullscreen());
}

}  // namespace
}  // namespace engine::sdl
