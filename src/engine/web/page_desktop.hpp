#pragma once
// The page's clipboard, downloads and file picker behind engine::Desktop, and text pasted
// on the page as a dropped text. The browser answers outside the game's frames (reading
// the clipboard may ask the player first): each answer waits in SDL's queue as an event,
// which wakes the page's loop, and reaches the game inside the frame that takes it.

union SDL_Event;

namespace engine::web {

void UsePageDesktop();
// Hands a page's answer to the game; false for every other event.
bool FeedPageAnswer(const SDL_Event& event);

}  // namespace engine::web
