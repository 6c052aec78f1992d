#include "engine/sdl/desktop.hpp"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/desktop.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/web/page_desktop.hpp"
#endif

namespace engine::sdl {
namespace {

// SDL hands out clipboard and drop texts that the receiver frees.
using SdlText = std::unique_ptr<char, decltype(&SDL_free)>;

#ifndef __EMSCRIPTEN__
// The clipboard belongs to the video subsystem; once a run has ended there is none.
bool VideoRuns() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
#endif

}  // namespace

void UseSdlDesktop() {
#ifdef __EMSCRIPTEN__
    // SDL keeps a browser's clipboard to itself; the page's own goes through the browser.
    web::UsePageDesktop();
#else
    Desktop::Clipboard clipboard;
    clipboard.setText = [](const std::string& text) { return VideoRuns() && SDL_SetClipboardText(text.c_str()) == 0; };
    clipboard.text = []() -> std::optional<std::string> {
        if (!VideoRuns() || !SDL_HasClipboardText()) return std::nullopt;
        const SdlText text(SDL_GetClipboardText(), SDL_free);
        if (!text || !*text) return std::nullopt;
        return std::string(text.get());
    };
    Desktop::UseClipboard(std::move(clipboard));
#endif
}

void FeedDesktopEvent(const SDL_Event& event) {
#ifdef __EMSCRIPTEN__
    if (web::FeedPageAnswer(event)) return;
#endif
    if (event.type != SDL_DROPFILE && event.type != SDL_DROPTEXT) return;
    const SdlText dropped(event.drop.file, SDL_free);
    if (!dropped) return;
    Desktop::Drop drop;
    if (event.type == SDL_DROPFILE)
        drop.file = std::filesystem::path(dropped.get());
    else
        drop.text = std::string(dropped.get());
    Desktop::Dropped(drop);
}

}  // namespace engine::sdl
