#include "engine/sdl/desktop_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/platform.hpp"
#include "engine/sdl/handles.hpp"

namespace engine::sdl {
namespace {

constexpr float LogicalWidth = 540, LogicalHeight = 960;
// Of the usable area, what the window may take: room for the frame and a little desktop.
constexpr float DisplayShare = 0.9f;
// Window managers scale the icon down for their task bars and switchers.
constexpr int IconPixels = 128;

void SetFullscreen(SDL_Window* window, bool fullscreen) {
    // The desktop's own mode: no mode switch, so the toggle is quick and the display keeps
    // its resolution.
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace

bool IsFullscreen(SDL_Window* window) { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN; }

void ShowWindow(SDL_Window* window, bool fullscreen) {
    if (fullscreen) {
        SetFullscreen(window, true);
        Log::Info("Fullscreen: F11 or Alt+Enter goes back to a window.");
    }
    SDL_ShowWindow(window);
}

SDL_Point FitWindowToDisplay(const SDL_Rect& usable) {
    const float scale = std::min(static_cast<float>(usable.w) * DisplayShare / LogicalWidth,
                                 static_cast<float>(usable.h) * DisplayShare / LogicalHeight);
    return {static_cast<int>(std::lround(LogicalWidth * scale)), static_cast<int>(std::lround(LogicalHeight * scale))};
}

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& svg) {
    SDL_RWops* source = SDL_RWFromFile(svg.string().c_str(), "rb");
    SurfacePtr icon(source ? IMG_LoadSizedSVG_RW(source, IconPixels, IconPixels) : nullptr);
    if (source) SDL_RWclose(source);
    if (!icon) {
        Log::Warning("No window icon " + svg.string() + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon.get());
}

bool HandleWindowKey(SDL_Window* window, const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = event.key.keysym.mod & KMOD_ALT;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        SetFullscreen(window, !IsFullscreen(window));
        return true;
    }
    return false;
}

}  // namespace engine::sdl
