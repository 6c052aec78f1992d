#pragma once
// How the picture reaches the window. There are two ways, and they draw the same picture:
//
// - software: SDL's software renderer draws into the window's own memory, which keeps the
//   picture between frames, and only the rectangles that changed are sent to the screen
//   (over X11 through shared memory). Chosen offscreen, when the machine has no GPU, when
//   the GL driver turns out to be a software one (llvmpipe, softpipe, swrast: copying
//   every frame through it costs far more than drawing), or when the player asks for it.
// - accelerated: the GPU's renderer; the painter keeps the picture in a texture and the
//   whole window is presented, since SDL2's renderer cannot present part of a window.

#include <memory>
#include <vector>

#include "engine/sdl/draw_list.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

class Presenter {
public:
    // A renderer for `window`, or null (with the reason logged) when none opens.
    static std::unique_ptr<Presenter> Open(SDL_Window* window, bool offscreen, bool softwareAsked);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's own target keeps what is drawn on it from one frame to the next.
    bool software() const { return software_; }
    // Shows the areas just drawn: only those on the software path, the window otherwise.
    // `wholeWindow` shows all of it on both paths, for a window whose picture was lost
    // (uncovered, moved, restored) while the painter's picture stayed as it was.
    void Present(const std::vector<PixelRect>& areas, bool wholeWindow);

private:
    Presenter(SDL_Window* window, SDL_Renderer* renderer, bool software)
        : window_(window), renderer_(renderer), software_(software) {}
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool software_;
};

// True when an OpenGL renderer's name is one of Mesa's software rasterisers.
bool IsSoftwareGlRenderer(const char* name);

}  // namespace engine::sdl
