#pragma once
// How the picture reaches the window. There are two ways, and they draw the same picture:
//
// - software: SDL's software renderer draws into the window's own memory (its surface),
//   which keeps the picture between frames, and only the rectangles that changed are sent
//   to the screen (over X11 through shared memory). Chosen offscreen, when the machine has
//   no GPU, when the GL driver turns out to be a software one (llvmpipe, softpipe, swrast:
//   copying every frame through it costs far more than drawing), or when the player asks
//   for it. The renderer is one made on that surface, not one of the window: SDL allows
//   no renderer of the window beside its surface. A size change replaces the surface, and
//   a new renderer is made on the new one.
// - accelerated: the GPU's renderer; the painter keeps the picture in a texture and the
//   whole window is presented, since SDL2's renderer cannot present part of a window.

#include <memory>
#include <vector>

#include "engine/sdl/draw_list.hpp"
#include "engine/sdl/handles.hpp"
#include "engine/sdl/painter.hpp"

namespace engine::sdl {

class Presenter {
public:
    // A renderer for `window`, or null (with the reason logged) when none opens.
    static std::unique_ptr<Presenter> Open(SDL_Window* window, bool offscreen, bool softwareAsked);
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Null only while the window has no surface to draw on (logged when it happened).
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // The renderer's own target keeps what is drawn on it from one frame to the next.
    bool software() const { return software_; }
    // After the window's size changed: on the software path the old renderer goes, with
    // the painter's textures, and a new one, which the painter draws with from then on,
    // draws on the window's new surface.
    void FollowWindowSize(Painter& painter);
    // Shows the areas just drawn: only those on the software path, the window otherwise.
    // `wholeWindow` shows all of it on both paths, for a window whose picture was lost
    // (uncovered, moved, restored) while the painter's picture stayed as it was.
    void Present(const std::vector<PixelRect>& areas, bool wholeWindow);

private:
    Presenter(SDL_Window* window, RendererPtr renderer, bool software)
        : window_(window), renderer_(std::move(renderer)), software_(software) {}
    SDL_Window* window_;
    RendererPtr renderer_;
    bool software_;
};

// True when an OpenGL renderer's name is one of Mesa's software rasterisers.
bool IsSoftwareGlRenderer(const char* name);

}  // namespace engine::sdl
