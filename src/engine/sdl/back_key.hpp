#pragma once
// Escape on a keyboard, and the back key of a phone (which SDL reports as AC Back), as the
// scene's "back". A held key's repeats are not presses.

union SDL_Event;

namespace engine {
class Scene;
}

namespace engine::sdl {

// Asks SDL to hand a phone's back key to the game instead of leaving the game on it.
void KeepBackKeyForTheGame();

// Sends "back" to the scene when `event` is one of those keys going down.
void FeedBackKey(const SDL_Event& event, Scene& scene);

}  // namespace engine::sdl
