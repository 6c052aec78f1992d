#include "engine/sdl/back_key.hpp"

#include <SDL.h>

#include <string>

#include "engine/back_event.hpp"
#include "engine/input.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"

namespace engine::sdl {

void KeepBackKeyForTheGame() { SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1"); }

void ListenForGameControllers() {
    // Not in a browser: a page that listens for gamepads has the browser poll for them many
    // times a second for as long as it is open, which alone costs twice what a blank page
    // does, and a phone plays with its fingers (the browser's Back closes screens).
#ifndef __EMSCRIPTEN__
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("No game controllers: ") + SDL_GetError());
#endif
}

void FeedBackKey(const SDL_Event& event, Scene& scene) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_B) SendBack(scene);
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    const SDL_Keysym& key = event.key.keysym;
    const bool back = key.scancode == SDL_SCANCODE_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK ||
                      key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK;
    if (back) SendBack(scene);
}

void FeedNavigation(const SDL_Event& event, Scene& scene) {
    PointerInput& input = scene.input();
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // Kept open for the whole run; SDL closes it at quit.
        SDL_GameControllerOpen(event.cdevice.which);
        return;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.Navigate(Navigation::Next); break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.Navigate(Navigation::Previous); break;
            case SDL_CONTROLLER_BUTTON_A: input.Navigate(Navigation::Press); break;
            default: break;
        }
        return;
    }
    if (event.type != SDL_KEYDOWN) return;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool repeat = event.key.repeat != 0;
    switch (key) {
        case SDLK_TAB:
            input.Navigate((event.key.keysym.mod & KMOD_SHIFT) ? Navigation::Previous : Navigation::Next);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (!repeat) input.Navigate(Navigation::Press);
            break;
        case SDLK_UP: input.Navigate(Navigation::ScrollUp); break;
        case SDLK_DOWN: input.Navigate(Navigation::ScrollDown); break;
        default: break;
    }
}

}  // namespace engine::sdl
