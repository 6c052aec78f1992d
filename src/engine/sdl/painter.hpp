#pragma once
// Turns a draw list into pixels with an SDL renderer: sprites rasterised from their SVG
// at the size they are shown, text set in DejaVu Sans (found through fontconfig), and
// rounded panels with anti-aliased corners. Textures stay cached while frames use them,
// so an unchanged text is never set again. The picture itself is kept between frames,
// in the renderer's own target when that keeps its pixels (SDL's software renderer on the
// window's memory) or else in a texture, and a new frame is drawn only where it differs
// from the last one.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/sdl/draw_list.hpp"

struct SDL_Renderer;

namespace engine::sdl {

class Painter {
public:
    // `targetKeepsPicture`: what is drawn on the renderer's own target stays there until
    // drawn over, so no texture is needed to keep the picture.
    Painter(SDL_Renderer* renderer, std::filesystem::path spriteFolder, bool targetKeepsPicture = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Brings the picture up to the list (the bars too) and puts it on the renderer's
    // window; the caller presents. Returns the pixels drawn again: the areas that changed,
    // or the whole drawable. `now` in seconds tells how long unused textures and fonts
    // have waited.
    std::vector<PixelRect> Draw(DrawList list, const Viewport& viewport, double now);
    // True when the picture shows exactly this list.
    bool Composed(const DrawList& list) const;
    // The renderer lost its textures (a device reset), or is about to go: they and the
    // picture are made again as needed.
    void ForgetTextures();
    // Draws with `renderer` from now on, in place of one whose textures were forgotten
    // while it lived.
    void UseRenderer(SDL_Renderer* renderer);

private:
    struct Caches;
    SDL_Renderer* renderer_;
    std::unique_ptr<Caches> caches_;
};

}  // namespace engine::sdl
