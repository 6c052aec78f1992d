#include "engine/sdl/desktop.hpp"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>
#include <string>

#include "engine/desktop.hpp"

namespace engine::sdl {
namespace {

// SDL hands out clipboard and drop texts that the receiver frees.
using SdlText = std::unique_ptr<char, decltype(&SDL_free)>;

// The clipboard belongs to the video subsystem; once a run has ended there is none.
bool VideoRuns() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

#ifdef __EMSCRIPTEN__
// SDL keeps a browser's clipboard to itself; the page's own goes through the browser.
EM_JS(void, CopyToPageClipboard, (const char* text), {
    if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
});
#endif

bool SetClipboard(const std::string& text) {
#ifdef __EMSCRIPTEN__
    CopyToPageClipboard(text.c_str());
#endif
    return VideoRuns() && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace

void UseSdlDesktop() {
    Desktop::UseClipboard({
        &SetClipboard,
        []() -> std::optional<std::string> {
            if (!VideoRuns() || !SDL_HasClipboardText()) return std::nullopt;
            const SdlText text(SDL_GetClipboardText(), SDL_free);
            if (!text || !*text) return std::nullopt;
            return std::string(text.get());
        },
    });
}

void FeedDesktopEvent(const SDL_Event& event) {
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
