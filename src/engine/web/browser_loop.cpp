#include "engine/web/browser_loop.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <sys/stat.h>

namespace engine::web {
namespace {

// Within this of its slot (a refresh, while the player plays) a frame that draws waits for
// the next animation frame; further off, a timer wakes it at its slot and the animation
// frame after that draws it, so that an animation at its resting pace costs one animation
// frame per frame drawn.
constexpr double AnimationFrameSeconds = 0.02;

struct Loop {
    FrameSource* source = nullptr;
    std::filesystem::path savedFile;
    struct timespec savedAt {};
    long animationFrame = 0;
    long timer = 0;
    bool timerDraws = false;  // the timer wakes a frame that draws, at the animation frame after it
    bool hidden = false;
    bool firstFrameMarked = false;
};

Loop& loop() {
    static Loop running;
    return running;
}

EM_BOOL OnAnimationFrame(double, void*);
void OnTimer(void*);

void CancelWake() {
    Loop& l = loop();
    if (l.animationFrame) emscripten_cancel_animation_frame(l.animationFrame);
    if (l.timer) emscripten_clear_timeout(l.timer);
    l.animationFrame = l.timer = 0;
}

void WakeAtNextAnimationFrame() {
    Loop& l = loop();
    if (l.animationFrame || l.hidden) return;
    CancelWake();
    l.animationFrame = emscripten_request_animation_frame(&OnAnimationFrame, nullptr);
}

// The page's script writes the data folder through to the browser's storage.
void SyncStorage() {
    EM_ASM({ if (Module.syncDataFolder) Module.syncDataFolder(); });
}

void SyncIfSaved() {
    Loop& l = loop();
    struct stat info {};
    if (stat(l.savedFile.c_str(), &info) != 0) return;
    if (info.st_mtim.tv_sec == l.savedAt.tv_sec && info.st_mtim.tv_nsec == l.savedAt.tv_nsec) return;
    l.savedAt = info.st_mtim;
    SyncStorage();
}

// Routines are kept with timers, and animation frames are asked for only when the frame
// draws: at rest the page costs a timer callback per routine wake-up and nothing else.
void Schedule(FrameSource::Wake wake) {
    Loop& l = loop();
    CancelWake();
    // A hidden page runs nothing: its input and its routines wait for its return.
    if (l.hidden) return;
    // Input that came in during the frame is taken at once.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return WakeAtNextAnimationFrame();
    if (!std::isfinite(wake.due)) return;
    const bool draws = wake.draws;
    double delay = wake.due - l.source->Now();
    if (draws && delay <= AnimationFrameSeconds) return WakeAtNextAnimationFrame();
    l.timerDraws = draws;
    // A browser counts a timer's delay in whole milliseconds and may fire it up to one
    // early: one more keeps a routine from waking just before it is due and waiting again.
    l.timer = emscripten_set_timeout(&OnTimer, std::ceil(std::max(delay, 0.0) * 1000) + 1, nullptr);
}

void RunFrame() {
    Loop& l = loop();
    const FrameSource::Wake wake = l.source->Step();
    if (!l.firstFrameMarked && l.source->framesDrawn() > 0) {
        // For the page's timing: when the game was first on screen.
        l.firstFrameMarked = true;
        EM_ASM({ performance.mark("bakehouse-first-frame"); });
    }
    SyncIfSaved();
    Schedule(wake);
}

EM_BOOL OnAnimationFrame(double, void*) {
    loop().animationFrame = 0;
    RunFrame();
    return EM_FALSE;
}

void OnTimer(void*) {
    Loop& l = loop();
    l.timer = 0;
    if (l.timerDraws) return WakeAtNextAnimationFrame();
    RunFrame();
}

// Input arrives from the browser's event handlers, which queue it for SDL. SDL's own
// marker of where a poll of the queue ends is no input: every frame's poll queues one,
// and waking for it would ask for an animation frame at every routine wake-up.
int SDLCALL OnEvent(void*, SDL_Event* event) {
    if (event->type != SDL_POLLSENTINEL) WakeAtNextAnimationFrame();
    return 1;
}

void SetHidden(bool hidden) {
    Loop& l = loop();
    if (hidden == l.hidden) return;
    if (!hidden) {
        l.hidden = false;
        l.source->SetHidden(false);
        return RunFrame();
    }
    // Taps still on their way count before the game goes to the background, which
    // lets go of every finger.
    l.source->Step();
    l.hidden = true;
    l.source->SetHidden(true);
    // Hidden, the page may be frozen or closed at any moment after this returns: the
    // frame that saves runs now and its file goes to storage at once. From then on
    // nothing runs and the game's time is held until the page is shown again.
    RunFrame();
    SyncStorage();
    l.source->Hold();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetHidden(event->hidden);
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bakehouse_page_hidden() { SetHidden(true); }
extern "C" EMSCRIPTEN_KEEPALIVE void bakehouse_page_shown() { SetHidden(false); }
// For the page's measurements: the frames drawn so far.
extern "C" EMSCRIPTEN_KEEPALIVE long bakehouse_frames_drawn() { return loop().source->framesDrawn(); }

void RunFromBrowser(FrameSource& source, std::filesystem::path savedFile) {
    Loop& l = loop();
    l.source = &source;
    l.savedFile = std::move(savedFile);
    SDL_AddEventWatch(&OnEvent, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    // A page going away may skip its visibility change; it always sends pagehide.
    EM_ASM({ addEventListener("pagehide", function() { Module._bakehouse_page_hidden(); }); });
    // A page kept by the browser after pagehide and shown again may come back already
    // visible, with no visibility change to say so.
    EM_ASM({
        addEventListener("pageshow", function() {
            if (!document.hidden) Module._bakehouse_page_shown();
        });
    });
    // A page opened behind another starts hidden, with no animation frames until shown.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        SetHidden(true);
    else
        RunFrame();
}

}  // namespace engine::web
