// One frame of the game's own work while the player taps the big cookie 20 times a
// second, and one while it rests: the scene's step (routines, taps, animations, layout)
// and the draw list the back-end compares with the frame on screen. Painting is the
// back-end's and is measured by tap_storm_window.py in a real window. Also the frames a
// storm changes, with reduced motion off and on.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/sdl/draw_list.hpp"
#include "scene/build_scene.hpp"
#include "state/application_start.hpp"
#include "state/preferences.hpp"
#include "support/fake_clocks.hpp"

namespace {

constexpr double FrameSeconds = 1.0 / 60;
constexpr int FramesPerTap = 3;  // 20 taps a second at 60 frames a second

// A new game past start-up, on the fake clock, in a data folder of its own.
class RunningGame {
public:
    RunningGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bakehouse-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        engine::ResetProcessState();
        engine::DataFolder::Set(folder_);
        scene_ = std::make_unique<engine::Scene>(clock_);
        bakehouse::BuildScene(*scene_);
        scene_->Begin();
        while (!bakehouse::ApplicationStart::isApplicationStarted && clock_.Now() < 30) Frame();
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame() {
        scene_.reset();
        engine::ResetProcessState();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool started() const { return bakehouse::ApplicationStart::isApplicationStarted; }
    void Tap() {
        const engine::Vec2 cookie{270, 480 + 30};
        scene_->input().Down(engine::PointerInput::Mouse, cookie);
        scene_->input().Up(engine::PointerInput::Mouse, cookie);
    }
    // One frame as the loop runs it; returns the size of the frame's draw list.
    std::size_t Frame() {
        clock_.Advance(FrameSeconds);
        scene_->Update();
        return engine::sdl::BuildDrawList(*scene_, viewport_).size();
    }
    // One frame; true when it differs from the last, so the loop would draw it.
    bool FrameChanged() {
        clock_.Advance(FrameSeconds);
        scene_->Update();
        engine::sdl::DrawList frame = engine::sdl::BuildDrawList(*scene_, viewport_);
        const bool changed = frame != lastFrame_;
        lastFrame_ = std::move(frame);
        return changed;
    }

private:
    std::filesystem::path folder_;
    engine::FakeEngineClock clock_;
    std::unique_ptr<engine::Scene> scene_;
    engine::sdl::Viewport viewport_;
    engine::sdl::DrawList lastFrame_;
};

void BM_FrameDuringTapStorm(benchmark::State& state) {
    RunningGame game;
    if (!game.started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Two seconds of storm first, so as many floating texts and falling cookies are alive
    // as in a long storm.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % FramesPerTap == 0) game.Tap();
        game.Frame();
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % FramesPerTap == 0) game.Tap();
        benchmark::DoNotOptimize(game.Frame());
    }
}
BENCHMARK(BM_FrameDuringTapStorm);

void BM_FrameAtRest(benchmark::State& state) {
    RunningGame game;
    if (!game.started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(game.Frame());
}
BENCHMARK(BM_FrameAtRest);

// The frames a ten-second storm at 60 frames a second changes, with reduced motion off (0)
// and on (1): every changed frame is one the loop draws. The count is the same on any
// machine; the window benchmark measures what drawing them costs.
void BM_FramesChangedByATapStorm(benchmark::State& state) {
    for (auto _ : state) {
        RunningGame game;
        if (!game.started()) {
            state.SkipWithError("the game did not start");
            return;
        }
        bakehouse::UsePreferences({bakehouse::NumberNotation::Standard, state.range(0) == 1, true, true});
        int changed = 0;
        for (int frame = 0; frame < 600; ++frame) {
            if (frame % FramesPerTap == 0) game.Tap();
            changed += game.FrameChanged() ? 1 : 0;
        }
        state.counters["frames_drawn"] = changed;
    }
}
BENCHMARK(BM_FramesChangedByATapStorm)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
