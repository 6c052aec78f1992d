#pragma once
// Turns a draw list into pixels with an SDL renderer: sprites rasterised from their SVG
// at the size they are shown, text set in DejaVu Sans (found through fontconfig), and
// rounded panels with anti-aliased corners. Textures stay cached while frames use them,
// so an unchanged text is never set again. The picture itself is kept in a texture
// between frames, and a new frame is drawn only where it differs from the last one.

#include <filesystem>
#include <memory>

#include "engine/sdl/draw_list.hpp"

struct SDL_Renderer;

namespace engine::sdl {

class Painter {
public:
    Painter(SDL_Renderer* renderer, std::filesystem::path spriteFolder);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Brings the picture up to the list (the bars too) and puts it on the renderer's
    // window; the caller presents. `now` in seconds tells how long unused textures have
    // waited.
    void Draw(DrawList list, const Viewport& viewport, double now);
    // True when the picture shows exactly this list.
    bool Composed(const DrawList& list) const;
    // The renderer lost its textures (a device reset): they and the picture are made
    // again as needed.
    void ForgetTextures();

private:
    struct Caches;
    SDL_Renderer* renderer_;
    std::unique_ptr<Caches> caches_;
};

}  // namespace engine::sdl
