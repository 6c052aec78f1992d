/*
 * Feeds argument lists to ParseLaunchOptions and compares the options or the error text that come
 * back. A second suite sets the player's preferences, switches fullscreen on and off, and reads
 * the preferences file after each switch. The parsing tests keep nothing between calls, while the
 * fullscreen test works on process-wide state and resets it at both ends.
 */
#include "scene/launch_options.hpp"

#include <gtest/gtest.h>

#include "engine/platform.hpp"
#include "state/preferences.hpp"

namespace bakehouse {
namespace {

TEST(LaunchOptionsTest, UnderstandsEveryOptionInBothSpellings) {
    // Both spellings are mixed in one line: a value may be the next argument or follow an equals
    // sign. "720x1280" is split at the x into width 720 and height 1280.
    const LaunchParse parsed = ParseLaunchOptions({"--data-dir", "/tmp/save", "--cloud-dir=/tmp/cloud", "--window",
                                                   "720x1280", "--run-for=2.5", "--screenshot", "shot.png",
                                                   "--frame-times=frames.txt", "--software-render", "--fullscreen"});
    ASSERT_EQ(parsed.error, "");
    const LaunchOptions& options = parsed.options;
    EXPECT_EQ(options.dataFolder, "/tmp/save");
    EXPECT_EQ(options.cloudFolder, "/tmp/cloud");
    EXPECT_EQ(options.windowWidth, 720);
    EXPECT_EQ(options.windowHeight, 1280);
    EXPECT_DOUBLE_EQ(options.runForSeconds, 2.5);
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_EQ(options.frameTimes, "frames.txt");
    EXPECT_TRUE(options.softwareRender);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(ParseLaunchOptions({}).options.fullscreen);
    EXPECT_FALSE(ParseLaunchOptions({}).options.softwareRender);
    EXPECT_TRUE(ParseLaunchOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseLaunchOptions({"--version"}).options.version);
    EXPECT_EQ(ParseLaunchOptions({}).error, "");
}

TEST(LaunchOptionsTest, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The right form is not enough: "10x10" reads as a size and "inf" as a number, yet both are
    // refused. "540x960x2" and "2s" begin well and fail on what follows. An option standing where
    // a value is due is not swallowed as that value.
    const Case cases[] = {
        {{"--window", "540"}, "--window wants WIDTHxHEIGHT in pixels, such as 540x960"},
        {{"--window", "10x10"}, "--window wants WIDTHxHEIGHT in pixels, such as 540x960"},
        {{"--window", "540x960x2"}, "--window wants WIDTHxHEIGHT in pixels, such as 540x960"},
        {{"--run-for", "0"}, "--run-for wants a number of seconds above 0"},
        {{"--run-for", "inf"}, "--run-for wants a number of seconds above 0"},
        {{"--run-for", "2s"}, "--run-for wants a number of seconds above 0"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", "--window", "540x960"}, "--data-dir needs a value"},
        {{"--software-render=yes"}, "--software-render takes no value"},
        {{"--fullscreen=on"}, "--fullscreen takes no value"},
        {{"--full-screen"}, "unknown option --full-screen"},
        {{"save"}, "unexpected argument save"},
    };
    // The message names the first argument, so each case needs at least one.
    for (const Case& c : cases) EXPECT_EQ(ParseLaunchOptions(c.arguments).error, c.error) << c.arguments.front();
}

// F11 and Alt+Enter: the switch is written to settings.ini with the player's other choices.
TEST(FullscreenChoiceTest, ASwitchIsKeptWithTheOtherChoices) {
    engine::ResetProcessState();
    const Preferences chosen{NumberNotation::Scientific, true, false, true, false};
    UsePreferences(chosen);
    EXPECT_FALSE(FullscreenChosen());
    KeepFullscreen(true);
    EXPECT_TRUE(FullscreenChosen());
    // Only the one field differs, so comparing the whole record also catches another choice lost
    // in the write.
    Preferences expected = chosen;
    expected.fullscreen = true;
    EXPECT_EQ(PreferencesFile::Load(), expected);
    KeepFullscreen(false);
    EXPECT_EQ(PreferencesFile::Load(), chosen);
    engine::ResetProcessState();
}

}  // namespace
}  // namespace bakehouse
