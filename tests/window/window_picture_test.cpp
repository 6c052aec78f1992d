// The real launcher in a virtual display: what the window shows after the display lost its
// picture. Without a GPU the game sends only what changed, so a part of the window that
// another window covered must be sent again whole. Needs Xvfb, xdotool and ImageMagick.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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

// Covers the screen's left half with a black window of another program until a picture of
// the screen `shot` shows it.
bool CoverTheLeftHalfForAMoment(const std::string& shot) {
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
    const bool shown = testing::WaitFor([&] { return BlackShareOfTheScreen(shot) > 0.45; }, 30s);
    XDestroyWindow(display, cover);
    XCloseDisplay(display);
    return shown;
}

// Waits for the game to fill its window (the whole screen): the last black share seen.
double BlackShareOnceDrawn(const std::string& shot) {
    double black = 1;
    testing::WaitFor([&] { return (black = BlackShareOfTheScreen(shot)) < 0.01; }, 30s);
    return black;
}

TEST_F(WindowPicture, APartThatWasCoveredIsDrawnAgainWhenItIsUncovered) {
    if (!testing::Installed("import")) GTEST_SKIP() << "needs ImageMagick";
    testing::TempFolder data;
    testing::WindowGame game(data.path());
    ASSERT_TRUE(game.Start()) << "the window opens and start-up shows the game screen";
    const std::string shot = (data.path() / "screen.png").string();
    ASSERT_LT(BlackShareOnceDrawn(shot), 0.01) << "the game fills its window";

    // The half that comes back shows the game, not what covered it.
    ASSERT_TRUE(CoverTheLeftHalfForAMoment(shot)) << "the cover reaches the screen";
    EXPECT_LT(BlackShareOnceDrawn(shot), 0.01) << "the whole window is drawn again";
    EXPECT_EQ(game.Stop(), 0);
}

}  // namespace
}  // namespace bakehouse
