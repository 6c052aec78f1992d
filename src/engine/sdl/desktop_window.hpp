#pragma once
// What a desktop expects of a game's window: it opens at a size that suits the display,
// shows the game's icon, and F11 and Alt+Enter switch between fullscreen and a window.

#include <filesystem>

union SDL_Event;
struct SDL_Window;
struct SDL_Rect;
struct SDL_Point;

namespace engine::sdl {

// The portrait screen as large as fits the display's usable area, with a margin: smaller
// than its logical size on a small display, larger on a large or high-density one.
SDL_Point FitWindowToDisplay(const SDL_Rect& usable);

// The window's icon, drawn from the SVG file; a missing icon is logged, not fatal.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& svg);

// Shows a window created hidden, fullscreen on the desktop or as it is.
void ShowWindow(SDL_Window* window, bool fullscreen);
bool IsFullscreen(SDL_Window* window);

// Toggles fullscreen when the event is F11 or Alt+Enter going down; true when it was.
bool HandleWindowKey(SDL_Window* window, const SDL_Event& event);

}  // namespace engine::sdl
