/*
 * Sets SDL's back-button hint and turns first presses of the back keys into SendBack.
 */
#include "engine/sdl/back_key.hpp"

#include <SDL.h>

#include "engine/back_event.hpp"

namespace engine::sdl {

void KeepBackKeyForTheGame() { SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1"); }

void FeedBackKey(const SDL_Event& event, Scene& scene) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    const SDL_Keysym& key = event.key.keysym;
    // Scancodes name the physical key and syms the layout's meaning, so a remapped Escape counts
    // too.
    const bool back = key.scancode == SDL_SCANCODE_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK ||
                      key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK;
    if (back) SendBack(scene);
}

}  // namespace engine::sdl
