#include "engine/sdl/app.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "engine/clock.hpp"
#include "engine/drawn.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/sdl/assets.hpp"
#include "engine/sdl/back_key.hpp"
#include "engine/sdl/desktop.hpp"
#include "engine/sdl/desktop_window.hpp"
#include "engine/sdl/draw_list.hpp"
#include "engine/sdl/frame_timing.hpp"
#include "engine/sdl/handles.hpp"
#include "engine/sdl/mixer_audio.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/pointer_events.hpp"
#include "engine/sdl/presenter.hpp"
#include "engine/sdl/quitting.hpp"
#include "engine/sdl/user_folders.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/web/browser_loop.hpp"
#endif

namespace engine::sdl {
namespace {

constexpr Vec2 LogicalScreen{540, 960};
constexpr double QuitWorkSeconds = 2;

// Engine time as the loop hands it out: set once per wake-up, so every routine of a
// frame sees the same instant.
class LoopClock final : public EngineClock {
public:
    double Now() const override { return now_; }
    void Set(double now) { now_ = now; }

private:
    double now_ = 0;
};

// SDL's libraries for the length of a run.
struct Libraries {
    ~Libraries() {
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

bool Offscreen() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver == "offscreen" || driver == "dummy";
}

// A display if there is one; offscreen when asked for by name or allowed (a screenshot
// run). SDL falls back to its offscreen driver by itself, which would leave a player
// without a display looking at nothing, so that case is refused with a hint.
bool OpenVideo(bool mayRunOffscreen) {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool offscreenRequested =
        requested && (std::string(requested) == "offscreen" || std::string(requested) == "dummy");
    std::string reason = "no display found";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (!Offscreen() || offscreenRequested || mayRunOffscreen) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        reason = SDL_GetError();
        if (mayRunOffscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
    }
    Log::Error("No display to show the game on (" + reason +
               "): start it in a desktop session, or run it without one with --screenshot FILE or "
               "SDL_VIDEODRIVER=offscreen.");
    return false;
}

// All in the folder asked for, or the desktop's own places, with what an earlier version left
// in the data folder moved to its own. False, with the reason logged, when there are none: a
// save in a shared folder could be lost or read by another user.
bool UseFolders(const std::filesystem::path& asked) {
    if (!asked.empty()) {
        DataFolder::Set(asked);
        return true;
    }
    std::string error;
    const std::optional<UserFolders> folders = XdgUserFolders(&SDL_getenv, &error);
    if (!folders) {
        Log::Error("No per-user folder to keep the save in (" + error +
                   "): set HOME, or start the game with --data-dir FOLDER.");
        return false;
    }
    // Moved before the log opens in its own folder, so it goes on in the moved file.
    const std::vector<Log::Entry> moves = MoveFromOldPlaces(*folders);
    DataFolder::Set(*folders);
    for (const Log::Entry& move : moves) Log::Write(move.level, move.line);
    return true;
}

// The window's place: the asked size (or the portrait screen fitted to the display), all of
// it within the display's usable area. Offscreen there is no display to fit.
SDL_Rect WindowPlace(SDL_Point asked, bool offscreen) {
    SDL_Rect usable;
    if (offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, asked.x > 0 ? asked.x : 540, asked.y > 0 ? asked.y : 960};
    return PlaceWindow(asked, usable);
}

class Session {
public:
    Session(SDL_Window* window, Presenter& presenter, Scene& scene, LoopClock& clock, Painter& painter,
            MixerAudio* audio)
        : window_(window),
          presenter_(presenter),
          scene_(scene),
          clock_(clock),
          painter_(painter),
          audio_(audio),
          origin_(SDL_GetPerformanceCounter()),
          mainThread_(SDL_ThreadID()) {
        RefreshViewport();
        RefreshRate();
        clock_.Set(Now());
        SDL_AddEventWatch(&Session::Watch, this);
    }
    ~Session() { SDL_DelEventWatch(&Session::Watch, this); }
    void TellFullscreenSwitches(std::function<void(bool)> switched) { fullscreenSwitched_ = std::move(switched); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sleeps until the next routine wake-up, frame or input, then runs the frame, until
    // the window closes or `seconds` (if above 0) have passed.
    void Run(double seconds) {
        const double end = seconds > 0 ? Now() + seconds : Never;
        double wakeUp = NextWakeUp(scene_.scheduler(), timing_, end);
        while (!quit_) {
            WaitUntil(wakeUp);
            wakeUp = Frame(end);
        }
    }

    // One frame, after the input has been taken: the routines that are due run and what
    // they changed is drawn. Answers when the next frame is due (Never: at the next input,
    // or at `end`). The desktop's loop calls it after waiting, a browser from its callbacks.
    double Frame(double end = Never) {
        const double now = Now();
        quit_ = quit_ || now >= end;
        clock_.Set(now);
        scene_.Update(std::exchange(timing_.gatheredUntil, -Never));
        if (audio_) audio_->Settle();
        const bool drawn = PresentIfChanged(now);
        if (recordWakes_) wakeWork_.push_back({now, Now() - now});
        if (drawn) {
            frameWork_.push_back({now, Now() - now});
            // Made once the first frame is on screen, so the game shows at once.
            if (audio_ && framesDrawn_ == 1) audio_->MakeSounds();
        } else if (releaseToAnnounce_ && !timing_.framePending) {
            // With BAKEHOUSE_DEBUG_LOG set: what a program driving the window waits for
            // before its next tap, once what a tap opened has slid into place.
            releaseToAnnounce_ = false;
            Log::Info("Debug: at rest after a release.");
        }
        return NextWakeUp(scene_.scheduler(), timing_, end);
    }
    // Handles every event waiting in SDL's queue.
    void TakeInput() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }

    bool SaveScreenshot(const std::filesystem::path& file) {
        std::error_code ignored;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
        painter_.Draw(BuildDrawList(scene_, viewport_), viewport_, Now());
        const int width = static_cast<int>(viewport_.pixels.x), height = static_cast<int>(viewport_.pixels.y);
        SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
        if (!shot || SDL_RenderReadPixels(presenter_.renderer(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0 ||
            IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
            Log::Error("The screenshot " + file.string() + " could not be written: " + SDL_GetError());
            return false;
        }
        return true;
    }

    // The quit hooks, once: a phone may end the game before the loop gets to it.
    void Quit() {
        if (quitHooksRun_) return;
        quitHooksRun_ = true;
        scene_.Quit();
    }
    // One frame of routines and answers, nothing drawn: for the work of the quit hooks.
    void Step() {
        clock_.Set(Now());
        scene_.Update();
    }

    long framesDrawn() const { return framesDrawn_; }
    // Whether the next frame Frame() answered is one that draws.
    bool WakesForFrame() const { return sdl::WakesForFrame(scene_.scheduler(), timing_); }
    void LogFramesTo(std::filesystem::path file) { frameLog_ = std::move(file); }
    // For every drawn frame: when it woke, in seconds of the system's monotonic clock
    // (so a driver of the benchmark can tell its phases apart), and the milliseconds from
    // that wake-up to its present.
    bool SaveFrameTimes(const std::filesystem::path& file) const { return SaveWork(frameWork_, file); }
    // The same for every wake-up, once RecordWakes() has asked for them.
    void RecordWakes() { recordWakes_ = true; }
    bool SaveWakeTimes(const std::filesystem::path& file) const { return SaveWork(wakeWork_, file); }
    double Now() const { return held_.At(MonotonicNow()); }
    // A browser runs nothing of a hidden page: the session's time stands still from the
    // frame that saved to the page's return, and that time is left out for good, so the
    // routines go on from where they were.
    void Hold() { held_.Hold(MonotonicNow()); }
    // Back from the background; after a hold, the game hears how long it lasted.
    void ReturnFromHold() {
        const bool wasHeld = held_.held();
        const double seconds = held_.Release(MonotonicNow());
        SetBackground(false);
        if (wasHeld) scene_.ReturnFromHold(seconds);
    }

private:
    struct FrameWork {
        double woke;
        double seconds;
    };
    bool SaveWork(const std::vector<FrameWork>& work, const std::filesystem::path& file) const {
        std::ofstream out(file);
        out.precision(12);
        const double origin = static_cast<double>(origin_) / static_cast<double>(SDL_GetPerformanceFrequency());
        for (const FrameWork& frame : work) out << origin + frame.woke << ' ' << frame.seconds * 1000 << '\n';
        out.flush();
        if (!out) Log::Error("The frame times " + file.string() + " could not be written.");
        return static_cast<bool>(out);
    }

    double MonotonicNow() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - origin_) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void WaitUntil(double deadline) {
        SDL_Event event;
        int got = 0;
        if (deadline == Never) {
            got = SDL_WaitEvent(&event);
        } else {
            // SDL counts the wait in whole milliseconds from a tick that may be nearly over, so
            // one more keeps it from waking just before the deadline and waiting again.
            const double milliseconds = std::clamp(std::ceil((deadline - Now()) * 1000) + 1, 0.0, 3.6e6);
            got = SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds));
        }
        if (!got) return;
        Handle(event);
        TakeInput();
    }

    void Handle(const SDL_Event& event) {
        // The routines' passes put off to the coming wake-up run before what the player does.
        if (timing_.gatheredUntil > -Never) {
            clock_.Set(Now());
            scene_.Update(std::exchange(timing_.gatheredUntil, -Never));
        }
        pointers_.Feed(event, viewport_, scene_.input());
        if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP) releaseToAnnounce_ = debugLog_;
        if (HandleWindowKey(window_, event) && fullscreenSwitched_) fullscreenSwitched_(IsFullscreen(window_));
        FeedBackKey(event, scene_);
        FeedNavigation(event, scene_);
        FeedDesktopEvent(event);
        switch (event.type) {
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            case SDL_KEYDOWN:
            case SDL_KEYUP: timing_.lastInput = Now(); break;
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_TERMINATING:
                Quit();
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND: SetBackground(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetBackground(false); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                painter_.ForgetTextures();
                onScreenValid_ = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        presenter_.FollowWindowSize(painter_);
                        RefreshViewport();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: onScreenValid_ = false; break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshRate(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: SetBackground(true); break;
                    case SDL_WINDOWEVENT_RESTORED: SetBackground(false); break;
                    default: break;
                }
                break;
            default: break;
        }
    }

    // A phone may suspend or end the game as soon as it has announced it, before the event
    // reaches the queue's reader; on the game's own thread it is handled at once. (The
    // queued copy then finds it done.)
    static int SDLCALL Watch(void* session, SDL_Event* event) {
        auto& self = *static_cast<Session*>(session);
        const bool urgent = event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING;
        if (urgent && SDL_ThreadID() == self.mainThread_) self.Handle(*event);
        return 1;
    }

public:
    void SetBackground(bool background) {
        if (background == background_) return;
        background_ = background;
        if (background) pointers_.CancelAll(scene_.input());
        scene_.Pause(background);
        // Nothing is drawn in the background; the screen is drawn afresh on return.
        timing_.framePending = false;
        onScreenValid_ = false;
    }

private:
    // True when a frame was drawn. Nothing is looked at unless something drawn has
    // changed since the frame on screen, and only what changed is drawn and shown.
    bool PresentIfChanged(double now) {
        if (background_) return false;
        const std::uint64_t changes = DrawnChanges();
        if (onScreenValid_ && changes == changesOnScreen_) {
            timing_.framePending = false;
            return false;
        }
        timing_.framePending = true;
        if (now < timing_.lastPresent + FrameInterval(timing_, now)) return false;
        DrawList frame = BuildDrawList(scene_, viewport_);
        changesOnScreen_ = changes;
        timing_.framePending = false;
        if (onScreenValid_ && painter_.Composed(frame)) return false;
        presenter_.Present(painter_.Draw(std::move(frame), viewport_, now), !onScreenValid_);
        onScreenValid_ = true;
        timing_.lastPresent = PresentSlot(timing_, now);
        ++framesDrawn_;
        if (!frameLog_.empty()) LogFrame();
        return true;
    }

    // Replaced whole, so that a reader never finds it half written.
    void LogFrame() const {
        std::filesystem::path next = frameLog_;
        next += ".next";
        std::ofstream(next) << framesDrawn_ << ' ' << viewport_.pixels.x << ' ' << viewport_.pixels.y << '\n';
        std::error_code ignored;
        std::filesystem::rename(next, frameLog_, ignored);
    }

    void RefreshViewport() {
        int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(presenter_.renderer(), &pixelWidth, &pixelHeight);
        if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
        viewport_ = Viewport::Fit(LogicalScreen, {static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                                  {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
    }

    void RefreshRate() {
        SDL_DisplayMode mode;
        const bool known = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0;
        timing_.interval = 1.0 / (known ? mode.refresh_rate : 60);
    }

    SDL_Window* window_;
    Presenter& presenter_;
    Scene& scene_;
    LoopClock& clock_;
    Painter& painter_;
    MixerAudio* audio_;
    Uint64 origin_;
    SDL_threadID mainThread_;
    Viewport viewport_;
    PointerEvents pointers_;
    bool onScreenValid_ = false;  // the window shows the painter's picture
    std::uint64_t changesOnScreen_ = 0;  // DrawnChanges() when the list on screen was built
    bool background_ = false;
    bool quit_ = false;
    bool quitHooksRun_ = false;
#ifdef __EMSCRIPTEN__
    // A browser's wake-up is a timer task of the page, which costs it more than a pass of
    // every routine: at rest, the routines' wake-ups, ten a second, share one every second
    // (a tip comes up to a second late; nothing the player does waits for it).
    FrameTiming timing_{.restingGather = 1.0};
#else
    FrameTiming timing_;
#endif
    std::function<void(bool)> fullscreenSwitched_;
    long framesDrawn_ = 0;
    std::filesystem::path frameLog_;
    const bool debugLog_ = SDL_getenv("BAKEHOUSE_DEBUG_LOG") != nullptr;
    bool releaseToAnnounce_ = false;
    std::vector<FrameWork> frameWork_;
    bool recordWakes_ = false;
    std::vector<FrameWork> wakeWork_;
    HeldTime held_;
};

#ifdef __EMSCRIPTEN__
// The browser drives the session's frames; a hidden page is a game in the background.
class BrowserFrames final : public web::FrameSource {
public:
    explicit BrowserFrames(Session& session) : session_(session) {}
    double Now() const override { return session_.Now(); }
    Wake Step() override {
        session_.TakeInput();
        const double due = session_.Frame();
        return {due, session_.WakesForFrame()};
    }
    long framesDrawn() const override { return session_.framesDrawn(); }
    void SetHidden(bool hidden) override {
        if (hidden)
            session_.SetBackground(true);
        else
            session_.ReturnFromHold();
    }
    void Hold() override { session_.Hold(); }

private:
    Session& session_;
};
// Run returns to the browser once the game has begun, and what the game runs on lives on
// with the page.
#define BAKEHOUSE_LASTING static
#else
#define BAKEHOUSE_LASTING
#endif

void SetHints() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Bakehouse");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    KeepBackKeyForTheGame();
    ListenForGameControllers();
}

}  // namespace

int Run(const RunOptions& options) {
    SetHints();
    BAKEHOUSE_LASTING Libraries libraries;
    if (!OpenVideo(!options.screenshot.empty())) return 1;
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf did not start: ") + TTF_GetError());
        return 1;
    }
    if (!UseFolders(options.dataFolder)) return 1;
    const std::optional<std::filesystem::path> assets =
        options.assetFolder.empty() ? FindAssetFolder() : options.assetFolder;
    if (!assets) return 1;
    QuitOnHangUp();
    UseSdlDesktop();

    const bool offscreen = Offscreen();
    const SDL_Rect place = WindowPlace({options.windowWidth, options.windowHeight}, offscreen);
    BAKEHOUSE_LASTING WindowPtr window(SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h,
                                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                                            SDL_WINDOW_HIDDEN));
    if (!window) {
        Log::Error(std::string("The game's window did not open: ") + SDL_GetError());
        return 1;
    }
    SetWindowIcon(window.get(), *assets / "bakehouse.svg");
    BAKEHOUSE_LASTING const std::unique_ptr<Presenter> presenter = Presenter::Open(window.get(), offscreen, options.softwareRender);
    if (!presenter) return 1;

    BAKEHOUSE_LASTING Painter painter(presenter->renderer(), *assets / "sprites", presenter->software());
    BAKEHOUSE_LASTING LoopClock clock;
    int status = 0;
    {
        BAKEHOUSE_LASTING Scene scene(clock);
        BAKEHOUSE_LASTING const std::shared_ptr<MixerAudio> audio = OpenMixerAudio(clock);
        scene.UseAudio(audio);
        if (options.build) options.build(scene);
        BAKEHOUSE_LASTING Session session(window.get(), *presenter, scene, clock, painter, audio.get());
        if (!options.wakeTimes.empty()) session.RecordWakes();
        session.TellFullscreenSwitches(options.fullscreenSwitched);
        session.LogFramesTo(options.frameLog);
        scene.Begin();
        // Shown once the scene has begun: the player's settings are read by then.
        ShowWindow(window.get(), options.fullscreen || (options.fullscreenChosen && options.fullscreenChosen()));
#ifdef __EMSCRIPTEN__
        static BrowserFrames frames(session);
        web::RunFromBrowser(frames, DataFolder::Path() / "saves" / "Save.save");
        return 0;
#endif
        session.Run(options.runForSeconds);
        if (!options.screenshot.empty() && !session.SaveScreenshot(options.screenshot)) status = 1;
        if (!options.frameTimes.empty() && !session.SaveFrameTimes(options.frameTimes)) status = 1;
        if (!options.wakeTimes.empty() && !session.SaveWakeTimes(options.wakeTimes)) status = 1;
        session.Quit();
        // A few milliseconds apart, so the answers' threads have the processor meanwhile.
        const auto step = [&] {
            SDL_Delay(2);
            session.Step();
        };
        FinishPendingWork(options.quitWorkPending, step, clock, QuitWorkSeconds);
        char summary[80];
        std::snprintf(summary, sizeof summary, "Frames drawn: %ld in %.1f s.", session.framesDrawn(), session.Now());
        Log::Info(summary);
    }
    return status;
}

}  // namespace engine::sdl
