// The real window under Xvfb, and the floors it is measured against in the same run.
// Run it with bench/window_idle.sh, which needs no display of its own and prints the
// table of figures.
//
// The game (in this process, through the launcher's own loop):
//   GameAtRest       60 s on the game screen of a new game, sound at its default level
//   GameAtRestMuted  the same with the sound level at 0
//   GameProducing    30 s with bakers and mixers at work: the totals change ten times a second
// The floors, small SDL programs drawing a 540 x 960 window:
//   FloorDrawnOnce       draws one picture, then only waits: what rest can cost at best
//   FloorFullRedraw/10   redraws the whole window 10 times a second through SDL's default
//                        renderer (software GL under Xvfb), as a naive loop would
//   FloorFullRedraw/60   the same at 60 frames a second: a naive tap storm
//   FloorChangedRects    changes one 60 x 10 rectangle 10 times a second and shows only it:
//                        what producing can cost at best
// Each reports the share of one core, the wake-ups of all its threads per second, its
// private memory, and for the game the time from launch to its first frame.
//
// The game is played straight on its game canvas (bench/game_setup.hpp). A new tip slides
// in every 10 s; that is part of rest.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/sdl/app.hpp"
#include "game_setup.hpp"
#include "scene/build_scene.hpp"
#include "window_measure.hpp"

namespace {

constexpr double SettleSeconds = 3;
using bench::Play;

void RunGame(benchmark::State& state, Play play, double seconds) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bakehouse-bench-window";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        bench::Sampler sampler(SettleSeconds, seconds);
        engine::sdl::RunOptions options;
        options.windowWidth = 540;
        options.windowHeight = 960;
        options.dataFolder = folder / "data";
        options.assetFolder = BAKEHOUSE_ASSETS_DIR;
        options.runForSeconds = SettleSeconds + seconds + 0.5;
        options.frameTimes = folder / "frames.txt";
        options.build = [play](engine::Scene& scene) {
            bakehouse::BuildScene(scene);
            bench::ShowGameCanvas(scene);
            scene.AddRoot("BenchSetUp").AddComponent<bench::BenchSetUp>().play = play;
        };
        const double launched = bench::Monotonic();
        const int status = engine::sdl::Run(options);
        const bench::Stretch stretch = sampler.Join();
        std::ifstream frames(options.frameTimes);
        double woke = 0, milliseconds = 0;
        if (status != 0 || !(frames >> woke >> milliseconds)) {
            state.SkipWithError("the game did not run; is there a display (xvfb-run)?");
            return;
        }
        state.counters["cpu_%"] = stretch.cpuPercent;
        state.counters["wakes_per_s"] = stretch.wakesPerSecond;
        state.counters["private_MB"] = stretch.privateMegabytes;
        state.counters["first_frame_s"] = woke + milliseconds / 1000 - launched;
    }
}

void BM_GameAtRest(benchmark::State& state) { RunGame(state, Play::Rest, 60); }
void BM_GameAtRestMuted(benchmark::State& state) { RunGame(state, Play::RestMuted, 60); }
void BM_GameProducing(benchmark::State& state) { RunGame(state, Play::Producing, 30); }
BENCHMARK(BM_GameAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_GameAtRestMuted)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_GameProducing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A window of the game's size for a floor, with SDL set up and torn down around it.
class FloorWindow {
public:
    explicit FloorWindow(bool software) {
        SDL_Init(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
        if (software) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            surface_ = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        } else if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
    }
    ~FloorWindow() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;
    bool ready() const { return renderer_ || surface_; }

    // The whole window: a picture as large as the game's, copied and presented.
    void DrawWhole(int frame) {
        if (!texture_) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < 960; ++y)
                for (int x = 0; x < 540; ++x)
                    static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                        0xff000000u | static_cast<Uint32>((x * 255 / 540) << 16) | static_cast<Uint32>((y * 255 / 960) << 8);
            texture_ = SDL_CreateTextureFromSurface(renderer_, picture);
            SDL_FreeSurface(picture);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        const SDL_Rect number{240, 100, 60, 10};
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(frame * 37), 0x40, 0x20, 0xff);
        SDL_RenderFillRect(renderer_, &number);
        SDL_RenderPresent(renderer_);
    }

    // Only one number's rectangle: drawn into the window's memory and shown alone.
    void DrawRect(int frame) {
        if (frame == 0) {
            SDL_FillRect(surface_, nullptr, 0xfff4e0);
            SDL_UpdateWindowSurface(window_);
        }
        SDL_Rect number{240, 100, 60, 10};
        SDL_FillRect(surface_, &number, static_cast<Uint32>(frame * 37) << 16 | 0x4020);
        SDL_UpdateWindowSurfaceRects(window_, &number, 1);
    }

    // Sleeps until `deadline` (in Monotonic() seconds), handling what the display sends.
    static void WaitUntil(double deadline) {
        SDL_Event event;
        for (double left = deadline - bench::Monotonic(); left > 0; left = deadline - bench::Monotonic())
            if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(left * 1000)) + 1)) continue;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

constexpr double FloorSeconds = 20;

void Report(benchmark::State& state, const bench::Stretch& stretch) {
    state.counters["cpu_%"] = stretch.cpuPercent;
    state.counters["wakes_per_s"] = stretch.wakesPerSecond;
    state.counters["private_MB"] = stretch.privateMegabytes;
}

void BM_FloorDrawnOnce(benchmark::State& state) {
    for (auto _ : state) {
        FloorWindow window(false);
        if (!window.ready()) return state.SkipWithError("no window; is there a display (xvfb-run)?");
        bench::Sampler sampler(SettleSeconds, FloorSeconds);
        const double end = bench::Monotonic() + SettleSeconds + FloorSeconds + 0.5;
        window.DrawWhole(0);
        FloorWindow::WaitUntil(end);
        Report(state, sampler.Join());
    }
}

void BM_FloorFullRedraw(benchmark::State& state) {
    const double interval = 1.0 / static_cast<double>(state.range(0));
    for (auto _ : state) {
        FloorWindow window(false);
        if (!window.ready()) return state.SkipWithError("no window; is there a display (xvfb-run)?");
        bench::Sampler sampler(SettleSeconds, FloorSeconds);
        const double start = bench::Monotonic(), end = start + SettleSeconds + FloorSeconds + 0.5;
        for (int frame = 0; start + frame * interval < end; ++frame) {
            FloorWindow::WaitUntil(start + frame * interval);
            window.DrawWhole(frame);
        }
        Report(state, sampler.Join());
    }
}

void BM_FloorChangedRects(benchmark::State& state) {
    for (auto _ : state) {
        FloorWindow window(true);
        if (!window.ready()) return state.SkipWithError("no window; is there a display (xvfb-run)?");
        bench::Sampler sampler(SettleSeconds, FloorSeconds);
        const double start = bench::Monotonic(), end = start + SettleSeconds + FloorSeconds + 0.5;
        for (int frame = 0; start + frame * 0.1 < end; ++frame) {
            FloorWindow::WaitUntil(start + frame * 0.1);
            window.DrawRect(frame);
        }
        Report(state, sampler.Join());
    }
}

BENCHMARK(BM_FloorDrawnOnce)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FloorFullRedraw)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FloorChangedRects)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
