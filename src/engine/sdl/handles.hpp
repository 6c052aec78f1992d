#pragma once
// Owning handles for SDL's objects, freed with the call each one needs.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine::sdl {

template <auto Free>
struct FreeWith {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

using WindowPtr = std::unique_ptr<SDL_Window, FreeWith<SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, FreeWith<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, FreeWith<SDL_DestroyTexture>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeWith<SDL_FreeSurface>>;
using FontPtr = std::unique_ptr<TTF_Font, FreeWith<TTF_CloseFont>>;

}  // namespace engine::sdl
