#pragma once
// The desktop's clipboard and drops for the game (engine/desktop.hpp), through SDL.

union SDL_Event;

namespace engine::sdl {

// Puts SDL's clipboard behind engine::Desktop; it answers while SDL's video runs.
void UseSdlDesktop();
// Hands a dropped file or text to the game; other events pass untouched.
void FeedDesktopEvent(const SDL_Event& event);

}  // namespace engine::sdl
