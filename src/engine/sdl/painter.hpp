#pragma once
// Turns a draw list into pixels with an SDL renderer: sprites rasterised from their SVG
// at the size they are shown, text set in DejaVu Sans (found through fontconfig), and
// rounded panels with anti-aliased corners. Textures stay cached while frames use them,
// so an unchanged text is never set again.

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

    // Clears the whole drawable (the bars too) and draws the list; the caller presents.
    void Draw(const DrawList& list, const Viewport& viewport);
    // The renderer lost its textures (a device reset): they are made again as needed.
    void ForgetTextures();

private:
    struct Caches;
    SDL_Renderer* renderer_;
    std::unique_ptr<Caches> caches_;
};

}  // namespace engine::sdl
