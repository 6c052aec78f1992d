#include "engine/sdl/desktop_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/platform.hpp"
#include "engine/sdl/handles.hpp"
#ifdef BAKEHOUSE_X11
// Last: Xlib's macros (None, Status, ...) reach no header after it.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#endif

namespace engine::sdl {
namespace {

constexpr float LogicalWidth = 540, LogicalHeight = 960;
// Of the usable area, what the window may take: room for the frame and a little desktop.
constexpr float DisplayShare = 0.9f;
// Window managers scale the icon down for their task bars and switchers.
constexpr int IconPixels = 128;

// Where each window was before the game made it fill the display itself, while it does.
std::unordered_map<Uint32, SDL_Rect> placesBeforeFullscreen;

// True for a window on an X display that no window manager manages. SDL asks the window
// manager for fullscreen, and SDL 2 then takes the window as filling the display; with no
// one to act on the request, the window would keep its size and show a part of a picture
// drawn for the whole display.
bool OnUnmanagedX11(SDL_Window* window) {
#ifdef BAKEHOUSE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* display = info.info.x11.display;
    // A window manager that keeps the desktop's conventions names its own window there.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &left, &value) == Success &&
                       type == XA_WINDOW && items == 1;
    if (value) XFree(value);
    return !named;
#else
    (void)window;
    return false;
#endif
}

void Place(SDL_Window* window, const SDL_Rect& place) {
    SDL_SetWindowPosition(window, place.x, place.y);
    SDL_SetWindowSize(window, place.w, place.h);
}

void SetFullscreen(SDL_Window* window, bool fullscreen) {
    const Uint32 id = SDL_GetWindowID(window);
    SDL_Rect display;
    // With no window manager the window is made to fill the display while it is still a
    // window: SDL sizes no window that is fullscreen.
    if (fullscreen && !IsFullscreen(window) && OnUnmanagedX11(window) &&
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
        SDL_Rect& before = placesBeforeFullscreen[id];
        SDL_GetWindowPosition(window, &before.x, &before.y);
        SDL_GetWindowSize(window, &before.w, &before.h);
        Place(window, display);
    }
    // The desktop's own mode: no mode switch, so the toggle is quick and the display keeps
    // its resolution.
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const auto before = placesBeforeFullscreen.find(id);
    if (!fullscreen && before != placesBeforeFullscreen.end()) {
        Place(window, before->second);
        placesBeforeFullscreen.erase(before);
    }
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

SDL_Rect PlaceWindow(SDL_Point asked, const SDL_Rect& usable) {
    SDL_Point size = asked.x > 0 && asked.y > 0 ? asked : FitWindowToDisplay(usable);
    const double shrink = std::min({1.0, static_cast<double>(usable.w) / size.x, static_cast<double>(usable.h) / size.y});
    const auto shrunk = [shrink](int side, int room) {
        return std::clamp(static_cast<int>(std::lround(side * shrink)), 1, room);
    };
    if (shrink < 1) size = {shrunk(size.x, usable.w), shrunk(size.y, usable.h)};
    return {usable.x + (usable.w - size.x) / 2, usable.y + (usable.h - size.y) / 2, size.x, size.y};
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
