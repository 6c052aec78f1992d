// The real window left idle on the game canvas: how much of one core and how much memory
// the game costs while nothing on screen changes. Run it under Xvfb with
// bench/window_idle.sh; it needs a display.
//
// Start-up switches to the game canvas once the save has loaded; the benchmark does what
// start-up does at once (game canvas on, loading canvas off, the three buttons pressable),
// so the idle time is spent on the game canvas.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/scene.hpp"
#include "engine/sdl/app.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"

namespace {

constexpr double SettleSeconds = 3;
constexpr double IdleSeconds = 30;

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

// A "Name: value kB" line of a /proc file, in megabytes.
double ProcMegabytes(const char* file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) != 0) continue;
        return std::stod(line.substr(name.size() + 1)) / 1024;
    }
    return 0;
}

struct Sample {
    double cpuSeconds = 0;
    double rssAnon = 0, rssTotal = 0, privateMemory = 0;
};

Sample Measure() {
    Sample sample;
    sample.cpuSeconds = CpuSeconds();
    sample.rssAnon = ProcMegabytes("/proc/self/status", "RssAnon");
    sample.rssTotal = ProcMegabytes("/proc/self/status", "VmRSS");
    sample.privateMemory = ProcMegabytes("/proc/self/smaps_rollup", "Private_Clean") +
                           ProcMegabytes("/proc/self/smaps_rollup", "Private_Dirty");
    return sample;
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
    for (auto _ : state) {
        Sample start, end;
        // Sleeping, the sampler costs nothing; it reads the process's counters twice.
        std::thread sampler([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
            start = Measure();
            std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
            end = Measure();
        });
        engine::sdl::RunOptions options;
        options.windowWidth = 540;
        options.windowHeight = 960;
        options.dataFolder = folder / "data";
        options.runForSeconds = SettleSeconds + IdleSeconds + 0.5;
        options.screenshot = folder / "idle-game-canvas.png";
        options.build = [](engine::Scene& scene) {
            bakehouse::BuildScene(scene);
            ShowGameCanvas(scene);
        };
        const int status = engine::sdl::Run(options);
        sampler.join();
        if (status != 0) {
            state.SkipWithError("the game did not run; is there a display (xvfb-run)?");
            return;
        }
        state.counters["cpu_share_of_one_core_%"] = 100 * (end.cpuSeconds - start.cpuSeconds) / IdleSeconds;
        state.counters["private_MB"] = end.privateMemory;
        state.counters["RssAnon_MB"] = end.rssAnon;
        state.counters["RSS_total_MB"] = end.rssTotal;
        state.SetLabel("last frame: " + options.screenshot.string());
    }
}

BENCHMARK(BM_IdleGameCanvas)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
