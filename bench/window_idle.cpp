// The real window left idle on the game canvas: how much of one core and how much memory
// the game costs while nothing on screen changes. Run it under Xvfb with
// bench/window_idle.sh; it needs a display.
//
// Start-up switches to the game canvas once the save has loaded; the benchmark does what
// start-up does at once (game canvas on, loading canvas off, the three buttons pressable),
// so the idle time is spent on the game canvas.
//
// Idle is not quite still: a new tip slides in every 10 s. The CPU is sampled every
// quarter second and reported twice: over the whole 30 s, tips included, and over the
// stretches in which no frame was drawn at all ("quiet"), with the frames drawn and the
// main loop's wake-ups. Memory is reported as private (clean and dirty, as before) and
// as its dirty part alone: clean private pages are mostly the GL stack's library code,
// counted private only while no other process happens to map the same libraries.

#include <benchmark/benchmark.h>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene.hpp"
#include "engine/sdl/app.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"

namespace {

constexpr double SettleSeconds = 3;
constexpr double IdleSeconds = 30;
constexpr double SampleSeconds = 0.25;
// A stretch counts as quiet only if no frame was drawn in it or just before it, so that
// no part of a frame's work spills into it.
constexpr double FrameMargin = 0.1;

// The clock SDL's performance counter reads on Linux, so the game's frame record and
// these samples share one time line.
double Monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds (user and system) of this process so far, from /proc.
double CpuSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name, which sits in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoll(field);
        if (index == 15) {
            system = std::stoll(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A "Name: value" line of a /proc file, as a number.
double ProcValue(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) != 0) continue;
        return std::stod(line.substr(name.size() + 1));
    }
    return 0;
}
double ProcMegabytes(const std::string& file, const std::string& name) { return ProcValue(file, name) / 1024; }

struct Sample {
    double at = 0;
    double cpuSeconds = 0;
    double mainThreadSleeps = 0;  // voluntary context switches: the loop's wake-ups, near enough
};

struct Memory {
    double rssAnon = 0, rssTotal = 0, privateClean = 0, privateDirty = 0;
};

Memory MeasureMemory() {
    Memory memory;
    memory.rssAnon = ProcMegabytes("/proc/self/status", "RssAnon");
    memory.rssTotal = ProcMegabytes("/proc/self/status", "VmRSS");
    memory.privateClean = ProcMegabytes("/proc/self/smaps_rollup", "Private_Clean");
    memory.privateDirty = ProcMegabytes("/proc/self/smaps_rollup", "Private_Dirty");
    return memory;
}

// When each drawn frame woke, from the launcher's frame record.
std::vector<double> FrameWakes(const std::filesystem::path& file) {
    std::vector<double> wakes;
    std::ifstream in(file);
    for (double woke = 0, milliseconds = 0; in >> woke >> milliseconds;) wakes.push_back(woke);
    return wakes;
}

void ShowGameCanvas(engine::Scene& scene) {
    scene.Find("GameCanvas")->GetComponent<engine::Canvas>()->enabled = true;
    scene.Find("LoadingCanvas")->GetComponent<engine::Canvas>()->enabled = false;
    for (const char* name : {"ShopButton", "MenuButton", "AdTimedPowerUpPanel"})
        scene.Find(name)->GetComponent<engine::Button>()->interactable = true;
}

void BM_IdleGameCanvas(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bakehouse-bench-idle";
    std::filesystem::remove_all(folder);
    const std::string mainThreadStatus = "/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/status";
    for (auto _ : state) {
        std::vector<Sample> samples;
        Memory memory;
        // Sleeping, the sampler costs next to nothing.
        std::thread sampler([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
            const double start = Monotonic();
            for (int i = 0; i <= static_cast<int>(IdleSeconds / SampleSeconds); ++i) {
                std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                              std::chrono::duration<double>(start + i * SampleSeconds - Monotonic()));
                samples.push_back({Monotonic(), CpuSeconds(), ProcValue(mainThreadStatus, "voluntary_ctxt_switches")});
            }
            memory = MeasureMemory();
        });
        engine::sdl::RunOptions options;
        options.windowWidth = 540;
        options.windowHeight = 960;
        options.dataFolder = folder / "data";
        options.assetFolder = BAKEHOUSE_ASSETS_DIR;
        options.runForSeconds = SettleSeconds + IdleSeconds + 0.5;
        options.screenshot = folder / "idle-game-canvas.png";
        options.frameTimes = folder / "frames.txt";
        options.build = [](engine::Scene& scene) {
            bakehouse::BuildScene(scene);
            ShowGameCanvas(scene);
        };
        const int status = engine::sdl::Run(options);
        sampler.join();
        if (status != 0 || samples.size() < 2) {
            state.SkipWithError("the game did not run; is there a display (xvfb-run)?");
            return;
        }
        const std::vector<double> frames = FrameWakes(options.frameTimes);
        const auto framesBetween = [&frames](double from, double to) {
            long count = 0;
            for (double woke : frames) count += woke >= from && woke < to ? 1 : 0;
            return count;
        };
        double quietSeconds = 0, quietCpu = 0, quietSleeps = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const Sample &from = samples[i - 1], &to = samples[i];
            if (framesBetween(from.at - FrameMargin, to.at) > 0) continue;
            quietSeconds += to.at - from.at;
            quietCpu += to.cpuSeconds - from.cpuSeconds;
            quietSleeps += to.mainThreadSleeps - from.mainThreadSleeps;
        }
        const Sample &first = samples.front(), &last = samples.back();
        const double wholeSeconds = last.at - first.at;
        state.counters["cpu_whole_%"] = 100 * (last.cpuSeconds - first.cpuSeconds) / wholeSeconds;
        state.counters["frames_whole"] = static_cast<double>(framesBetween(first.at, last.at));
        state.counters["wakes_per_s_whole"] = (last.mainThreadSleeps - first.mainThreadSleeps) / wholeSeconds;
        state.counters["cpu_quiet_%"] = quietSeconds > 0 ? 100 * quietCpu / quietSeconds : 0;
        state.counters["quiet_s"] = quietSeconds;
        state.counters["wakes_per_s_quiet"] = quietSeconds > 0 ? quietSleeps / quietSeconds : 0;
        state.counters["private_MB"] = memory.privateClean + memory.privateDirty;
        state.counters["private_dirty_MB"] = memory.privateDirty;
        state.counters["RssAnon_MB"] = memory.rssAnon;
        state.counters["RSS_total_MB"] = memory.rssTotal;
        state.SetLabel("last frame: " + options.screenshot.string());
    }
}

BENCHMARK(BM_IdleGameCanvas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
