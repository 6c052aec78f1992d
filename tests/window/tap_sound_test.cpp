// The real launcher in a virtual display, its sound recorded by SDL's disk driver: with
// the music switched off, a tap on the cookie still sounds, and a moment after the last
// one the sound device closes, so a quiet game runs no audio at all. Needs Xvfb and
// xdotool; skipped where they are missing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"
#include "support/window_game.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Shell;
using testing::WaitFor;

class TapSound : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound.string().c_str(), 1);
        std::ofstream(data.path() / "settings.ini") << "music = off\n";
    }

    std::uintmax_t Recorded() const {
        std::error_code missing;
        const std::uintmax_t size = fs::file_size(sound, missing);
        return missing ? 0 : size;
    }
    // The game holds the recording open while its sound device is open.
    bool DeviceOpen(pid_t game) const {
        std::error_code gone;
        for (const auto& descriptor : fs::directory_iterator("/proc/" + std::to_string(game) + "/fd", gone)) {
            std::error_code closed;
            if (fs::read_symlink(descriptor.path(), closed) == sound) return true;
        }
        return false;
    }
    bool Heard() const {
        std::ifstream in(sound, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const char byte : bytes)
            if (byte != 0) return true;
        return false;
    }

    testing::TempFolder data;
    testing::TempFolder recordings;
    fs::path sound = recordings.path() / "sound.raw";
};

TEST_F(TapSound, ATapSoundsWithTheMusicOffAndTheDeviceClosesOnceItIsQuiet) {
    testing::WindowGame game(data.path());
    ASSERT_TRUE(game.Start()) << "the window opens and start-up shows the game screen";
    EXPECT_FALSE(DeviceOpen(game.pid())) << "no device is open before anything sounds";
    EXPECT_EQ(Recorded(), 0u);

    ASSERT_EQ(Shell("xdotool mousemove --window " + game.window() + " 270 450 click --repeat 3 --delay 200 1"), 0);
    ASSERT_TRUE(WaitFor([&] { return Recorded() > 0; }, 30s)) << "the taps open the device";

    // Two seconds after the last chime ends the device closes, and with it the recording.
    const bool closed = WaitFor([&] { return !DeviceOpen(game.pid()); }, 30s);
    EXPECT_EQ(game.Stop(), 0);
    EXPECT_TRUE(closed) << "the recording grew to " << Recorded() << " bytes";
    EXPECT_TRUE(Heard()) << "the chimes are in the recording";
    // At 22,050 stereo 16-bit samples a second, the taps and two quiet seconds are some
    // three seconds; a device held open longer would have recorded on.
    EXPECT_LT(Recorded(), 22050u * 4 * 6);
}

}  // namespace
}  // namespace bakehouse
