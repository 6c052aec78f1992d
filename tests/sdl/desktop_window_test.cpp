/*
 * Checks the size chosen for the desktop window and the keys that switch it to fullscreen. The
 * size is plain arithmetic and needs no window; the key test opens a real one. There Press returns
 * whether HandleWindowKey took the key, and Fullscreen reads SDL's window flags, so both the
 * answer and the effect are checked.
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
    // The expected sizes are nine tenths of the deciding side at 9 to 16, rounded: 1050 * 0.9 =
    // 945 high and 945 * 9 / 16 = 531.6, so 532 wide. In the last case the width decides: 600 *
    // 0.9 = 540, which gives 960.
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

// A real window of SDL's offscreen driver, and keys that go through SDL's event queue.
struct DesktopWindowKeysTest : ::testing::Test {
    SDL_Window* window = nullptr;

    void SetUp() override {
        ResetProcessState();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Bakehouse", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // SetUp may have stopped before the window existed, and TearDown runs even then.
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
        // The queue may also hold events of the window itself, hence the filter below. The handler
        // stands left of the || so that it is called for each key down even once handled is true.
        bool handled = false;
        SDL_Event queued;
        while (SDL_PollEvent(&queued))
            if (queued.type == SDL_KEYDOWN) handled = HandleWindowKey(window, queued) || handled;
        return handled;
    }
    // The desktop flag includes the bit of plain SDL_WINDOW_FULLSCREEN, so either kind of
    // fullscreen counts.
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
