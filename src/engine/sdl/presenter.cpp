#include "engine/sdl/presenter.hpp"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform.hpp"

namespace engine::sdl {
namespace {

constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER

// Without a device node for a GPU, Mesa can only rasterise in software, and loading the
// GL stack to find that out would cost tens of megabytes and a dozen threads.
bool MayHaveGpu() {
#if defined(__linux__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

// The name the current GL context gives its renderer; empty for a renderer that is not GL.
std::string GlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl")) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GlRendererName) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// A software renderer on the window's surface: the window's framebuffer in the display's
// own memory (X11 shared memory), not a texture of a GL renderer made behind our back.
// Null, with the reason logged, when the window has no surface.
RendererPtr OnWindowSurface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    RendererPtr renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr);
    if (!renderer) Log::Error(std::string("No surface to draw the game's window on: ") + SDL_GetError());
    return renderer;
}

}  // namespace

bool IsSoftwareGlRenderer(const char* name) {
    const std::string_view renderer = name ? name : "";
    for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

std::unique_ptr<Presenter> Presenter::Open(SDL_Window* window, bool offscreen, bool softwareAsked) {
    if (!offscreen && !softwareAsked && MayHaveGpu()) {
        RendererPtr accelerated(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (accelerated) {
            const std::string name = GlRenderer(accelerated.get());
            if (!IsSoftwareGlRenderer(name.c_str())) {
                Log::Info("Drawing with the GPU" + (name.empty() ? std::string() : " (" + name + ")") + ".");
                return std::unique_ptr<Presenter>(new Presenter(window, std::move(accelerated), false));
            }
            Log::Info("The GL driver draws in software (" + name + "): SDL's software renderer draws instead.");
        }
    }
    RendererPtr software = OnWindowSurface(window);
    if (!software) return nullptr;
    Log::Info("Drawing with SDL's software renderer, showing only what changes.");
    return std::unique_ptr<Presenter>(new Presenter(window, std::move(software), true));
}

void Presenter::FollowWindowSize(Painter& painter) {
    if (!software_) return;
    // The textures go while their renderer lives, and the renderer before the window's old
    // surface, which the next call frees.
    painter.ForgetTextures();
    renderer_.reset();
    renderer_ = OnWindowSurface(window_);
    painter.UseRenderer(renderer_.get());
}

void Presenter::Present(const std::vector<PixelRect>& areas, bool wholeWindow) {
    if (!software_) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    // The software renderer queues its drawing; it must reach the surface first.
    SDL_RenderFlush(renderer_.get());
    if (wholeWindow) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const PixelRect& area : areas)
        if (!area.empty()) rects.push_back({area.x, area.y, area.width, area.height});
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace engine::sdl
