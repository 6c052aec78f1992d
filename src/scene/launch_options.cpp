/*
 * Turns the command line into LaunchOptions, and reads and stores the fullscreen choice in the
 * preferences. The parser walks the arguments once: plain flags are set on the spot, while other
 * names starting with two dashes go with their value to Apply, which checks and stores it. An
 * error is a non-empty string that ends the walk, so the first problem is the one reported, and
 * what was set before it stays set.
 */
#include "scene/launch_options.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <cmath>

#include "engine/parse_double.hpp"
#include "state/preferences.hpp"

namespace bakehouse {
namespace {

// Both limits are allowed values and apply to width and height separately.
constexpr int SmallestWindow = 64;
constexpr int LargestWindow = 16384;
// Apply turns down a name missing from this list before it reaches its branches, so a new option
// with a value needs an entry here and a branch there.
constexpr std::string_view ValueOptions[] = {"--data-dir", "--cloud-dir", "--window", "--run-for", "--screenshot",
                                             "--frame-times"};

// Succeeds only when the whole text is one number that fits the type: "540px", an empty text and a
// leading space or plus sign all fail.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    return failure == std::errc{} && stop == end;
}

// The options change only once both sides have passed, so a bad size leaves them as they were.
// "540x960x2" fails because the height is read from "960x2".
bool ParseWindow(std::string_view text, LaunchOptions& options) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    int width = 0, height = 0;
    if (!ParseNumber(text.substr(0, cross), width) || !ParseNumber(text.substr(cross + 1), height)) return false;
    const auto fits = [](int side) { return side >= SmallestWindow && side <= LargestWindow; };
    if (!fits(width) || !fits(height)) return false;
    options.windowWidth = width;
    options.windowHeight = height;
    return true;
}

// Zero is refused since in LaunchOptions it means running until closed; infinity and NaN are no
// usable time either.
bool ParseSeconds(std::string_view text, double& seconds) {
    return engine::ParseDouble(text, seconds) && std::isfinite(seconds) && seconds > 0;
}

// Stores the option's value; an error message when the value does not fit.
std::string Apply(const std::string& name, const std::string& value, LaunchOptions& options) {
    // The parser handles the bare flags itself, so these names arrive here only in a form such as
    // "--fullscreen=1".
    if (name == "--software-render" || name == "--fullscreen") return name + " takes no value";
    if (std::find(std::begin(ValueOptions), std::end(ValueOptions), name) == std::end(ValueOptions))
        return "unknown option " + name;
    // Covers "--window=" as well as a name with nothing usable after it, for which the parser
    // passes an empty value.
    if (value.empty()) return name + " needs a value";
    if (name == "--data-dir") {
        options.dataFolder = value;
    } else if (name == "--cloud-dir") {
        options.cloudFolder = value;
    } else if (name == "--screenshot") {
        options.screenshot = value;
    } else if (name == "--frame-times") {
        options.frameTimes = value;
    } else if (name == "--window") {
        if (!ParseWindow(value, options)) return "--window wants WIDTHxHEIGHT in pixels, such as 540x960";
    } else if (name == "--run-for") {
        if (!ParseSeconds(value, options.runForSeconds)) return "--run-for wants a number of seconds above 0";
    }
    return {};
}

}  // namespace

// The header's extern declaration gives this const array external linkage; without it the array
// would be local to this file.
const char LaunchUsage[] =
    "Usage: bakehouse [options]\n"
    "  --data-dir DIR       keep every file of the game in DIR (default: the XDG folders, see man bakehouse)\n"
    "  --cloud-dir DIR      the folder that holds the cloud copy of the save\n"
    "  --window WxH         open the window at that size in pixels, such as 540x960\n"
    "  --run-for SECONDS    quit normally after that long, as closing the window does\n"
    "  --screenshot FILE    write the last frame to FILE as PNG on quit; works without a display\n"
    "  --frame-times FILE   write the time each drawn frame took, in ms, to FILE on quit\n"
    "  --version            show the game's version\n"
    "  --software-render    draw with the processor, showing only what changes, even where a GPU is\n"
    "  --fullscreen         start fullscreen (F11 or Alt+Enter switches, and the game remembers)\n"
    "  --help               show this\n"
    "Without a display, give --screenshot or set SDL_VIDEODRIVER=offscreen.\n";

LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchParse parsed;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // The walk goes on after this flag, so a bad argument further along still sets an
            // error.
            parsed.options.help = true;
            continue;
        }
        if (argument == "--version") {
            parsed.options.version = true;
            continue;
        }
        if (argument == "--software-render") {
            parsed.options.softwareRender = true;
            continue;
        }
        if (argument == "--fullscreen") {
            parsed.options.fullscreen = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            parsed.error = "unexpected argument " + argument;
            continue;
        }
        // Both "--name value" and "--name=value".
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            // Splits at the first equals sign, so "--data-dir=/a=b" keeps "/a=b" as the folder.
            // This form also allows a value that begins with two dashes.
            parsed.error = Apply(argument.substr(0, equals), argument.substr(equals + 1), parsed.options);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            // A following argument with two dashes counts as the next option, so "--window
            // --fullscreen" reports that --window needs a value.
            parsed.error = Apply(argument, arguments[i + 1], parsed.options);
            // Steps over the value, which would otherwise be read as an unexpected argument.
            ++i;
        } else {
            parsed.error = Apply(argument, "", parsed.options);
        }
    }
    return parsed;
}

bool FullscreenChosen() { return CurrentPreferences().fullscreen; }

void KeepFullscreen(bool fullscreen) {
    // Works on a copy of all the preferences, so the save carries the other choices along; an
    // unchanged choice returns before the file is written.
    Preferences chosen = CurrentPreferences();
    if (chosen.fullscreen == fullscreen) return;
    chosen.fullscreen = fullscreen;
    UsePreferences(chosen);
    PreferencesFile::Save(chosen);
}

}  // namespace bakehouse
