// Frame times over a long stretch at rest with a bakery at work, while another process
// loads the disk with flushes: how often a wake-up of the main loop (a frame, drawn or
// not) takes longer than one display refresh (16.7 ms) or than 100 ms, and whether those
// fell on an autosave's beat. Run it with bench/frame_soak.sh, which gives it a display.
//
// BAKEHOUSE_SOAK_MINUTES sets the length (30 by default). The data folder and the loader's
// files are in the temporary folder: on a tmpfs a flush costs nothing, so set TMPDIR to a
// folder on a disk.
//
// A wake-up is on an autosave's beat when the save file was written during it or in the
// quarter of a second after it (the save's writer may run on another thread, a moment
// after the wake-up that made the save's bytes). The save file is watched from a thread of
// this process; its modification times are moved onto the clock of the wake-up records.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/app.hpp"
#include "game_setup.hpp"
#include "scene/build_scene.hpp"
#include "window_measure.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double SettleSeconds = 3;
constexpr double RefreshMilliseconds = 1000.0 / 60;
constexpr double LongMilliseconds = 100;
constexpr double BeatAfterSeconds = 0.25;

double SoakMinutes() {
    const char* asked = std::getenv("BAKEHOUSE_SOAK_MINUTES");
    const double minutes = asked ? std::atof(asked) : 0;
    return minutes > 0 ? minutes : 30;
}

// Writes a few megabytes and flushes them, and creates, flushes and removes a small file,
// again and again: the data and the folder's journal both stay busy.
[[noreturn]] void LoadDisk(const fs::path& folder) {
    std::vector<char> block(4 << 20);
    const std::string big = (folder / "load.bin").string();
    const std::string small = (folder / "load-small.bin").string();
    for (unsigned round = 0;; ++round) {
        std::fill(block.begin(), block.end(), static_cast<char>(round));
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (::pwrite(fd, block.data(), block.size(), 0) < 0) _exit(1);
            ::fsync(fd);
            ::close(fd);
        }
        const int smallFd = ::open(small.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (smallFd >= 0) {
            if (::write(smallFd, block.data(), 4096) < 0) _exit(1);
            ::fsync(smallFd);
            ::close(smallFd);
        }
        ::unlink(small.c_str());
    }
}

double RealTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every new content of the save file, by when it was written, on the monotonic clock.
class SaveWatcher {
public:
    explicit SaveWatcher(fs::path file)
        : file_(std::move(file)), offset_(RealTime() - bench::Monotonic()), thread_([this] { Watch(); }) {}
    std::vector<double> Join() {
        stop_ = true;
        thread_.join();
        return saves_;
    }

private:
    void Watch() {
        ino_t inode = 0;
        timespec modified{};
        while (!stop_) {
            struct stat status {};
            if (::stat(file_.c_str(), &status) == 0 &&
                (status.st_ino != inode || status.st_mtim.tv_nsec != modified.tv_nsec ||
                 status.st_mtim.tv_sec != modified.tv_sec)) {
                inode = status.st_ino;
                modified = status.st_mtim;
                saves_.push_back(static_cast<double>(modified.tv_sec) + static_cast<double>(modified.tv_nsec) * 1e-9 -
                                 offset_);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    fs::path file_;
    double offset_;
    std::atomic<bool> stop_{false};
    std::vector<double> saves_;
    std::thread thread_;
};

struct Wake {
    double woke;
    double milliseconds;
};

void BM_FrameSoakWithLoadedDisk(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "bakehouse-bench-soak";
    const double seconds = SoakMinutes() * 60;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder / "load");
        const pid_t loader = fork();
        if (loader == 0) LoadDisk(folder / "load");
        engine::sdl::RunOptions options;
        options.windowWidth = 540;
        options.windowHeight = 960;
        options.dataFolder = folder / "data";
        options.assetFolder = BAKEHOUSE_ASSETS_DIR;
        options.runForSeconds = SettleSeconds + seconds;
        options.wakeTimes = folder / "wakes.txt";
        options.build = [](engine::Scene& scene) {
            bakehouse::BuildScene(scene);
            bench::ShowGameCanvas(scene);
            scene.AddRoot("BenchSetUp").AddComponent<bench::BenchSetUp>().play = bench::Play::Producing;
        };
        SaveWatcher watcher(folder / "data" / "saves" / "Save.save");
        const int status = engine::sdl::Run(options);
        const std::vector<double> saves = watcher.Join();
        if (loader > 0) {
            ::kill(loader, SIGKILL);
            ::waitpid(loader, nullptr, 0);
        }
        std::vector<Wake> wakes;
        std::ifstream in(options.wakeTimes);
        for (Wake wake{}; in >> wake.woke >> wake.milliseconds;) wakes.push_back(wake);
        if (status != 0 || wakes.empty()) {
            state.SkipWithError("the game did not run; is there a display (xvfb-run)?");
            return;
        }
        const double from = wakes.front().woke + SettleSeconds;
        const auto onBeat = [&saves](const Wake& wake) {
            const double end = wake.woke + wake.milliseconds / 1000;
            return std::any_of(saves.begin(), saves.end(), [&](double saved) {
                return saved >= wake.woke - 0.005 && saved <= end + BeatAfterSeconds;
            });
        };
        int counted = 0, overRefresh = 0, overRefreshOnBeat = 0, overLong = 0, overLongOnBeat = 0;
        double longest = 0;
        bool longestOnBeat = false;
        for (const Wake& wake : wakes) {
            if (wake.woke < from) continue;
            ++counted;
            if (wake.milliseconds <= RefreshMilliseconds) continue;
            const bool beat = onBeat(wake);
            ++overRefresh;
            overRefreshOnBeat += beat;
            if (wake.milliseconds > LongMilliseconds) {
                ++overLong;
                overLongOnBeat += beat;
                std::printf("  %.1f ms at %.1f s%s\n", wake.milliseconds, wake.woke - from,
                            beat ? ", on an autosave's beat" : "");
            }
            if (wake.milliseconds > longest) {
                longest = wake.milliseconds;
                longestOnBeat = beat;
            }
        }
        const auto savesCounted = std::count_if(saves.begin(), saves.end(), [from](double saved) { return saved >= from; });
        state.counters["minutes"] = seconds / 60;
        state.counters["wakes"] = counted;
        state.counters["saves"] = static_cast<double>(savesCounted);
        state.counters["over_16.7ms"] = overRefresh;
        state.counters["over_16.7ms_on_save"] = overRefreshOnBeat;
        state.counters["over_100ms"] = overLong;
        state.counters["over_100ms_on_save"] = overLongOnBeat;
        state.counters["longest_ms"] = longest;
        state.counters["longest_on_save"] = longestOnBeat;
    }
}
BENCHMARK(BM_FrameSoakWithLoadedDisk)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
