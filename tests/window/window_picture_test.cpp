// The real launcher in a virtual display: what the window shows after the display lost its
// picture. Without a GPU the game sends only what changed, so a part of the window that
// another window covered must be sent again whole. Needs Xvfb, xdotool and ImageMagick.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_folder.hpp"
#include "support/window_game.hpp"
// Last: Xlib's macros (None, Status, ...) reach no header after it.
#include <X11/Xlib.h>

namespace bakehouse {
namespace {

using namespace std::chrono_literals;
using testing::ShellOutput;

using WindowPicture = testing::WindowTest;

// The share of the screen that is black, from a picture of the whole display.
double BlackShareOfTheScreen(const std::string& shot) {
    if (testing::Shell("import -window root '" + shot + "'") != 0) return -1;
    // Every pixel darker than 1% goes black, the rest white: the mean is the white share.
    return 1 - std::stod(ShellOutput("convert '" + shot + "' -colorspace Gray -threshold 1% -format '%[fx:mean]' info:"));
}

// Covers the screen's left half with a black window of another program for a moment.
bool CoverTheLeftHalfForAMoment() {
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int screen = DefaultScreen(display);
    const ::Window cover = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                               static_cast<unsigned>(DisplayWidth(display, screen) / 2),
                                               static_cast<unsigned>(DisplayHeight(display, screen)), 0,
                                               BlackPixel(display, screen), BlackPixel(display, screen));
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, cover, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    std::this_thread::sleep_for(500ms);
    XDestroyWindow(display, cover);
    XCloseDisplay(display);
    return true;
}

TEST_F(WindowPicture, APartThatWasCoveredIsDrawnAgainWhenItIsUncovered) {
    if (!testing::Installed("import")) GTEST_SKIP() << "needs ImageMagick";
    testing::TempFolder data;
    testing::WindowGame game(data.path());
    ASSERT_TRUE(game.Start()) << "the window opens and start-up shows the game screen";
    std::this_thread::sleep_for(1s);
    const std::string shot = (data.path() / "screen.png").string();
    EXPECT_LT(BlackShareOfTheScreen(shot), 0.01) << "the game fills its window";

    // The half that comes back shows the game, not what covered it.
    ASSERT_TRUE(CoverTheLeftHalfForAMoment()) << "the test reaches the display";
    std::this_thread::sleep_for(1s);
    EXPECT_LT(BlackShareOfTheScreen(shot), 0.01) << "the whole window is drawn again";
    EXPECT_EQ(game.Stop(), 0);
}

}  // namespace
}  // namespace bakehouse
