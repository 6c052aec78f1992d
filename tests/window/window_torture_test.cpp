// The real launcher's window put through what players and desktops do to it, in a virtual
// display of its own, once with no window manager and once under openbox: random sizes,
// fullscreen by F11 and Alt+Enter (covering the display, then back where the window was),
// minimised and restored, half covered by another window and uncovered. After every step
// the game is alive and has drawn a frame of the window's size; at the end the window shows
// what a game freshly opened at that size shows. Needs Xvfb, xdotool and ImageMagick; the
// window manager's half also needs openbox.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"
// Last: Xlib's macros (None, Status, ...) reach no header after it.
#include <X11/Xlib.h>

namespace bakehouse {
namespace {

using namespace std::chrono_literals;
using testing::Shell;
using testing::ShellOutput;
namespace fs = std::filesystem;

constexpr int ScreenWidth = 1600, ScreenHeight = 1200;
// Split between the two halves of the test: 200 sizes and 52 switches of fullscreen in all.
constexpr int Resizes = 100;
constexpr int FullscreenPairs = 13;

// Polls `ready` every few milliseconds for at most `limit`: a frame comes within one, but a
// machine busy with other tests may hold it back for seconds.
template <typename Ready>
bool QuicklyWaitFor(Ready ready, std::chrono::milliseconds limit = 30s) {
    return testing::WaitFor(ready, limit, 5ms);
}

struct Frame {
    long count = 0;
    int width = 0;
    int height = 0;
};

// The launcher's --frame-log: how many frames it has drawn, and the size of the last.
std::optional<Frame> LastFrame(const fs::path& log) {
    std::ifstream in(log);
    Frame frame;
    if (!(in >> frame.count >> frame.width >> frame.height)) return std::nullopt;
    return frame;
}

// Alive, and not a zombie that has not been reaped yet.
bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string ignored, state;
    return stat >> ignored >> ignored >> state && state != "Z" && state != "X";
}

// A window of another program laid over a part of the screen while it lives.
class Cover {
public:
    Cover(int x, int y, int width, int height) : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                      BlackPixel(display_, screen));
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;
    ~Cover() {
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    bool shown() const { return display_ != nullptr; }

private:
    ::Display* display_;
    ::Window window_ = 0;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Geometry> GeometryOf(const std::string& window) {
    Geometry geometry;
    const std::string shell = ShellOutput("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
    if (std::sscanf(shell.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &geometry.x, &geometry.y,
                    &geometry.width, &geometry.height) != 4)
        return std::nullopt;
    return geometry;
}

// Waits until the window has the place and size of `expected`; an empty string when it
// came, else where the window is.
std::string AwaitGeometry(const std::string& window, const Geometry& expected) {
    std::optional<Geometry> at;
    if (QuicklyWaitFor([&] {
            at = GeometryOf(window);
            return at && at->x == expected.x && at->y == expected.y && at->width == expected.width &&
                   at->height == expected.height;
        }))
        return {};
    return at ? "the window is at " + std::to_string(at->x) + "," + std::to_string(at->y) + " sized " +
                    std::to_string(at->width) + "x" + std::to_string(at->height)
              : "the window is gone";
}

// The launcher on a data folder of its own, drawing with SDL's software renderer or with
// what the machine offers, in a window or fullscreen.
class Game {
public:
    Game(const fs::path& folder, bool software, int width, int height, bool fullscreen = false)
        : data_(folder / "data"), frames_(folder / "frames.txt"), output_(folder / "output.txt"),
          process_(Arguments(software, width, height, fullscreen), -1, output_) {}

    // Waits for the window and the first frame of the game screen; an empty string when
    // both came, else what did not.
    std::string Start() {
        if (!process_.running()) return "the game did not start";
        window_ = ShellOutput("xdotool search --sync --all --pid " + std::to_string(process_.pid()) +
                              " --name Bakehouse | head -n1");
        if (window_.empty()) return "no window";
        const std::string log = (data_ / "bakehouse.log").string();
        if (!QuicklyWaitFor([&] { return Shell("grep -q 'InitializeGame() ended.' '" + log + "'") == 0; }, 60s))
            return "the game screen never came";
        if (!QuicklyWaitFor([&] { return LastFrame(frames_).has_value(); })) return "no frame drawn";
        return {};
    }
    bool DrawsWithTheGpu() const { return Shell("grep -q 'Drawing with the GPU' '" + output_.string() + "'") == 0; }

    const std::string& window() const { return window_; }
    long frames() const {
        const std::optional<Frame> frame = LastFrame(frames_);
        return frame ? frame->count : 0;
    }
    bool alive() const { return Alive(process_.pid()); }

    // Waits for a frame after the `drawn`th that has the window's size; an empty string when
    // it came, else what went wrong.
    std::string AwaitFrameAfter(long drawn) const {
        std::optional<Frame> frame;
        std::optional<Geometry> geometry;
        const bool came = QuicklyWaitFor([&] {
            frame = LastFrame(frames_);
            if (!frame || frame->count <= drawn) return false;
            geometry = GeometryOf(window_);
            return geometry && geometry->width == frame->width && geometry->height == frame->height;
        });
        if (came) return {};
        if (!alive()) return "the game is gone";
        if (!frame || frame->count <= drawn) return "no frame drawn";
        return "the last frame is " + std::to_string(frame->width) + "x" + std::to_string(frame->height) +
               ", the window " + (geometry ? std::to_string(geometry->width) + "x" + std::to_string(geometry->height)
                                           : std::string("unknown"));
    }

    // The window's picture as the display shows it, to `file`.
    bool Capture(const fs::path& file) const {
        return Shell("import -window " + window_ + " '" + file.string() + "'") == 0;
    }

    int Stop() { return process_.Stop(); }

private:
    std::vector<std::string> Arguments(bool software, int width, int height, bool fullscreen) const {
        std::vector<std::string> arguments{(fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse").string(),
                                           "--data-dir",
                                           data_.string(),
                                           "--window",
                                           std::to_string(width) + "x" + std::to_string(height),
                                           "--frame-log",
                                           frames_.string()};
        if (software) arguments.push_back("--software-render");
        if (fullscreen) arguments.push_back("--fullscreen");
        return arguments;
    }

    fs::path data_, frames_, output_;
    testing::Process process_;
    std::string window_;
};

// Pixels that differ between two pictures of a window of `width` x `height`, leaving out
// the band of the tip line: a new tip, picked by chance, slides in every ten seconds.
long DifferentPixels(const fs::path& a, const fs::path& b, int width, int height) {
    const double scale = std::min(width / 540.0, height / 960.0);
    const double top = std::round((height - 960 * scale) / 2);
    const std::string band = " -fill black -draw 'rectangle 0," + std::to_string(static_cast<int>(top + 728 * scale)) +
                             " " + std::to_string(width) + "," +
                             std::to_string(static_cast<int>(top + 812 * scale + 1)) + "' ";
    const std::string maskedA = a.string() + ".masked.png", maskedB = b.string() + ".masked.png";
    if (Shell("convert '" + a.string() + "'" + band + "'" + maskedA + "' && convert '" + b.string() + "'" + band +
              "'" + maskedB + "'") != 0)
        return -1;
    // Within a few levels of each channel: SDL's software scaler samples a stretched picture
    // a shade differently where it redraws only a changed rectangle of it. A part missing
    // or left over from an earlier frame differs by far more.
    const std::string result = ShellOutput("compare -metric AE -fuzz 3% '" + maskedA + "' '" + maskedB + "' null: 2>&1");
    try {
        return std::stol(result);
    } catch (const std::exception&) {
        ADD_FAILURE() << "compare said: " << result;
        return -1;
    }
}

enum class Manager { Nothing, Openbox };
struct Variant {
    Manager manager;
    bool software;  // --software-render; otherwise what the machine offers
};

class WindowTorture : public testing::WindowTest, public ::testing::WithParamInterface<Variant> {
protected:
    WindowTorture() : WindowTest(std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24") {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!testing::Installed("import") || !testing::Installed("compare")) GTEST_SKIP() << "needs ImageMagick";
        if (GetParam().manager == Manager::Openbox) {
            if (!testing::Installed("openbox") || !testing::Installed("xprop")) GTEST_SKIP() << "needs openbox and xprop";
            manager_ = std::make_unique<testing::Process>(std::vector<std::string>{"openbox"}, -1,
                                                           folder_.path() / "openbox.txt");
            ASSERT_TRUE(QuicklyWaitFor([] {
                return Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
            })) << "openbox manages the display";
        }
    }

    // Keys as the keyboard sends them, to the game's window given the focus.
    static bool Press(const std::string& window, const std::string& keys, Manager manager) {
        const std::string focus = manager == Manager::Openbox ? "windowactivate" : "windowfocus";
        return Shell("xdotool " + focus + " --sync " + window + " key --clearmodifiers " + keys) == 0;
    }
    static bool CoverAndUncover(const std::string& window) {
        const std::optional<Geometry> at = GeometryOf(window);
        if (!at) return false;
        Cover cover(at->x, at->y, std::max(1, at->width / 2), at->height);
        return cover.shown();
    }
    static bool Minimise(const std::string& window, Manager manager) {
        // With no window manager to keep an icon, minimising is the window going from the screen.
        return Shell(manager == Manager::Openbox ? "xdotool windowminimize --sync " + window
                                                 : "xdotool windowunmap --sync " + window) == 0;
    }
    static bool Restore(const std::string& window, Manager manager) {
        return Shell(manager == Manager::Openbox ? "xdotool windowactivate --sync " + window
                                                 : "xdotool windowmap --sync " + window) == 0;
    }

    testing::TempFolder folder_;
    std::unique_ptr<testing::Process> manager_;
};

TEST_P(WindowTorture, EveryStepDrawsAFrameAndTheEndLooksLikeAFreshStart) {
    const Variant variant = GetParam();
    const unsigned seed = 20270102u + static_cast<unsigned>(variant.manager) * 2 + (variant.software ? 1 : 0);
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    fs::create_directories(folder_.path() / "played");
    Game game(folder_.path() / "played", variant.software, between(200, 1200), between(200, 1000));
    ASSERT_EQ(game.Start(), "") << "the window opens and shows the game screen";
    if (!variant.software && !game.DrawsWithTheGpu())
        GTEST_SKIP() << "no GPU here: the game draws in software, as the software half of the test does";
    const std::string& window = game.window();

    // The steps in a random order (the seed is in the trace), each with what it does.
    std::vector<std::pair<std::string, std::function<bool()>>> steps;
    for (int i = 0; i < Resizes; ++i) {
        const int width = between(200, ScreenWidth - 100), height = between(200, ScreenHeight - 100);
        steps.emplace_back("resized to " + std::to_string(width) + "x" + std::to_string(height), [=] {
            // A size the window has already would draw nothing.
            const std::optional<Geometry> now = GeometryOf(window);
            const int across = now && now->width == width && now->height == height ? width + 1 : width;
            return Shell("xdotool windowsize --sync " + window + " " + std::to_string(across) + " " +
                         std::to_string(height)) == 0;
        });
    }
    for (int i = 0; i < FullscreenPairs; ++i) {
        const std::string keys = i % 2 ? "alt+Return" : "F11";
        steps.emplace_back("fullscreen by " + keys, [=] { return Press(window, keys, variant.manager); });
    }
    steps.emplace_back("minimised and restored", [&] {
        return Minimise(window, variant.manager) && Restore(window, variant.manager);
    });
    std::shuffle(steps.begin(), steps.end(), random);
    // Every switch to fullscreen is followed by one back, and a covered half is uncovered.
    std::vector<std::pair<std::string, std::function<bool()>>> played;
    for (auto& step : steps) {
        const bool fullscreen = step.first.starts_with("fullscreen");
        played.push_back(std::move(step));
        if (fullscreen) {
            const std::string keys = played.back().first.ends_with("F11") ? "alt+Return" : "F11";
            played.emplace_back("back from fullscreen by " + keys, [=] { return Press(window, keys, variant.manager); });
        }
        if (played.size() % 25 == 0)
            played.emplace_back("half covered by another window and uncovered", [&] { return CoverAndUncover(window); });
    }

    std::optional<Geometry> windowed;  // before the last switch to fullscreen
    for (std::size_t i = 0; i < played.size(); ++i) {
        const auto& [what, act] = played[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " of " + std::to_string(played.size()) + ": " + what +
                     " (seed " + std::to_string(seed) + ")");
        const long before = game.frames();
        const std::optional<Geometry> was = GeometryOf(window);
        ASSERT_TRUE(was);
        if (what.starts_with("fullscreen")) windowed = was;
        ASSERT_TRUE(act()) << "the step could be taken";
        // Fullscreen covers the display; back from it, the window is where it was.
        if (what.starts_with("fullscreen")) {
            ASSERT_EQ(AwaitGeometry(window, Geometry{0, 0, ScreenWidth, ScreenHeight}), "");
        } else if (what.starts_with("back from fullscreen")) {
            ASSERT_EQ(AwaitGeometry(window, *windowed), "");
        }
        ASSERT_EQ(game.AwaitFrameAfter(before), "") << "a frame of the window's size is drawn";
        ASSERT_TRUE(game.alive());
    }

    // At the end, on screen whole: what a game opened at that size shows.
    const int width = between(300, 1000), height = between(300, 1000);
    const long before = game.frames();
    ASSERT_EQ(Shell("xdotool windowmove --sync " + window + " 0 0 && xdotool windowsize --sync " + window + " " +
                    std::to_string(width) + " " + std::to_string(height)),
              0);
    ASSERT_EQ(game.AwaitFrameAfter(before), "");
    const std::optional<Geometry> last = GeometryOf(window);
    ASSERT_TRUE(last);
    const fs::path playedShot = folder_.path() / "played.png", freshShot = folder_.path() / "fresh.png";
    ASSERT_TRUE(game.Capture(playedShot));
    EXPECT_EQ(game.Stop(), 0) << "the game quits as closing the window does";

    fs::create_directories(folder_.path() / "fresh");
    Game fresh(folder_.path() / "fresh", variant.software, last->width, last->height);
    ASSERT_EQ(fresh.Start(), "");
    long differ = -1;
    EXPECT_TRUE(QuicklyWaitFor([&] {
        differ = fresh.Capture(freshShot) ? DifferentPixels(playedShot, freshShot, last->width, last->height) : -1;
        return differ == 0;
    })) << differ << " pixels differ from a fresh start's at " << last->width << "x" << last->height;
    EXPECT_EQ(fresh.Stop(), 0);
}

// Opened fullscreen, the window covers the display; leaving goes to the place and size it
// would have opened at, and switching again covers the display again.
TEST_P(WindowTorture, OpenedFullscreenTheWindowCoversTheDisplayAndLeavesToItsOpeningPlace) {
    const Variant variant = GetParam();
    fs::create_directories(folder_.path() / "windowed");
    Game windowed(folder_.path() / "windowed", variant.software, 500, 700);
    ASSERT_EQ(windowed.Start(), "");
    if (!variant.software && !windowed.DrawsWithTheGpu()) GTEST_SKIP() << "no GPU here: the software half covers it";
    const std::optional<Geometry> opening = GeometryOf(windowed.window());
    ASSERT_TRUE(opening);
    EXPECT_EQ(windowed.Stop(), 0);

    fs::create_directories(folder_.path() / "fullscreen");
    Game game(folder_.path() / "fullscreen", variant.software, 500, 700, true);
    ASSERT_EQ(game.Start(), "");
    const Geometry display{0, 0, ScreenWidth, ScreenHeight};
    ASSERT_EQ(AwaitGeometry(game.window(), display), "");
    ASSERT_EQ(game.AwaitFrameAfter(0), "") << "a frame of the whole display is drawn";
    for (const auto& [keys, expected] : {std::pair{"F11", *opening}, std::pair{"alt+Return", display}}) {
        SCOPED_TRACE(keys);
        const long before = game.frames();
        ASSERT_TRUE(Press(game.window(), keys, variant.manager));
        ASSERT_EQ(AwaitGeometry(game.window(), expected), "");
        ASSERT_EQ(game.AwaitFrameAfter(before), "") << "a frame of the window's size is drawn";
    }
    EXPECT_EQ(game.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowTorture,
    ::testing::Values(Variant{Manager::Nothing, true}, Variant{Manager::Openbox, true}, Variant{Manager::Nothing, false},
                      Variant{Manager::Openbox, false}),
    [](const ::testing::TestParamInfo<Variant>& variant) {
        return std::string(variant.param.manager == Manager::Nothing ? "NoWindowManager" : "Openbox") +
               (variant.param.software ? "Software" : "WhatTheMachineOffers");
    });

}  // namespace
}  // namespace bakehouse
