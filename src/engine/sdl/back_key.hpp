#pragma once
// Escape on a keyboard, the back key of a phone (which SDL reports as AC Back) and a game
// controller's B, as the scene's "back"; the keys and buttons that move the focus. A held
// key's repeats are not presses, except for the keys that move and scroll.

union SDL_Event;

namespace engine {
class Scene;
}

namespace engine::sdl {

// Asks SDL to hand a phone's back key to the game instead of leaving the game on it.
void KeepBackKeyForTheGame();
// Starts SDL's game controllers, so that one plugged in reaches FeedNavigation; a machine
// without them plays on without. Not in a browser, where listening costs while nothing moves.
void ListenForGameControllers();

// Sends "back" to the scene when `event` is one of those keys going down, or a game
// controller's B button.
void FeedBackKey(const SDL_Event& event, Scene& scene);

// The keyboard's and a game controller's way round the buttons: Tab and Shift+Tab, or the
// D-pad, move the focus; Enter, Space or A press; the arrow keys scroll a list. A
// controller plugged in is opened as it arrives.
void FeedNavigation(const SDL_Event& event, Scene& scene);

}  // namespace engine::sdl
