#pragma once
// The real launcher in a virtual display of the test's own, played with xdotool: a game
// started on a data folder, its window placed on the screen, clicks at points of it.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.hpp"

namespace bakehouse::testing {

// A point of the 540 x 960 window, from its top-left corner.
struct WindowPoint {
    int x, y;
};

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// What `command` writes, its last line break taken off.
inline std::string ShellOutput(const std::string& command) {
    std::string output;
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// A virtual display of `screen` for the test, with a sound driver that plays nothing;
// skipped where Xvfb or xdotool is missing.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(std::string screen = "540x960x24") : screen_(std::move(screen)) {}

    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The game logs when what a tap opened has come to rest, for Click to wait on.
        setenv("BAKEHOUSE_DEBUG_LOG", "1", 1);
        // Under the sanitizers the X server's GL and D-Bus client libraries keep allocations
        // to the end of the process; leaks of our own code are checked by every other test.
        const char* asan = getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        display_ = std::make_unique<VirtualDisplay>(screen_);
        ASSERT_TRUE(display_->ready()) << "Xvfb started";
    }

private:
    std::string screen_;
    std::unique_ptr<VirtualDisplay> display_;
};

// The launcher, 540 x 960, on its own data folder, with any `options` after those.
class WindowGame {
public:
    explicit WindowGame(const std::filesystem::path& data, const std::vector<std::string>& options = {})
        : data_(data), process_(Arguments(data, options)) {}

    // Places the window `left` pixels from the screen's left edge and waits for the game
    // screen; false when either never came.
    bool Start(int left = 0) {
        using namespace std::chrono_literals;
        if (!process_.running()) return false;
        window_ = ShellOutput("xdotool search --sync --all --pid " + std::to_string(process_.pid()) +
                              " --name Bakehouse | head -n1");
        if (window_.empty()) return false;
        const std::string log = (data_ / "bakehouse.log").string();
        if (!WaitFor([&] { return Shell("grep -q 'InitializeGame() ended.' '" + log + "'") == 0; }, 30s)) return false;
        // Moved once the game has settled its window, and checked, as there is no window
        // manager to keep it in place.
        const std::string place = std::to_string(left) + " 0";
        return WaitFor(
            [&] {
                Shell("xdotool windowmove " + window_ + " " + place);
                return ShellOutput("xdotool getwindowgeometry --shell " + window_ + " | grep -E '^[XY]=' | cut -d= -f2 "
                                   "| paste -sd' '") == place;
            },
            10s);
    }

    const std::string& window() const { return window_; }
    pid_t pid() const { return process_.pid(); }

    // A click at (x, y) from the window's top-left corner, then a wait for what it opened
    // to slide into place: false when the click failed or the game never came to rest.
    bool Click(int x, int y) {
        using namespace std::chrono_literals;
        const std::size_t before = RestsLogged();
        if (Shell("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                  " click 1") != 0)
            return false;
        return WaitFor([&] { return RestsLogged() > before; }, 30s);
    }

    bool Click(WindowPoint point) { return Click(point.x, point.y); }

    // Quits as closing the window does; the exit status.
    int Stop() { return process_.Stop(); }

private:
    static std::vector<std::string> Arguments(const std::filesystem::path& data,
                                              const std::vector<std::string>& options) {
        std::vector<std::string> arguments{(std::filesystem::path(BAKEHOUSE_BINARY_DIR) / "bakehouse").string(),
                                           "--data-dir", data.string(), "--window", "540x960"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }

    std::size_t RestsLogged() const {
        std::ifstream log(data_ / "bakehouse.log");
        std::size_t rests = 0;
        for (std::string line; std::getline(log, line);)
            rests += line.find("Debug: at rest after a release.") != std::string::npos ? 1 : 0;
        return rests;
    }

    std::filesystem::path data_;
    Process process_;
    std::string window_;
};

}  // namespace bakehouse::testing
