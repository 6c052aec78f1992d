#pragma once
// What the player, or a test, can choose when starting the game. The game itself reads
// no configuration: these only say where its files live and how the window opens.

#include <filesystem>
#include <string>
#include <vector>

namespace bakehouse {

struct LaunchOptions {
    std::filesystem::path dataFolder;   // --data-dir: the persistent data folder (empty: the platform's own)
    std::filesystem::path cloudFolder;  // --cloud-dir: the folder that holds the cloud copy
    int windowWidth = 0;                // --window WxH (0: fitted to the display)
    int windowHeight = 0;               // the H of --window
    double runForSeconds = 0;           // --run-for: quit normally after that long (0: when closed)
    std::filesystem::path screenshot;   // --screenshot: the last frame as PNG on quit
    std::filesystem::path frameTimes;   // --frame-times: the work of each drawn frame, on quit
    bool softwareRender = false;        // --software-render: draw without the GPU
    bool fullscreen = false;            // --fullscreen: start fullscreen, whatever settings.ini says
    bool help = false;                  // --help
    bool version = false;               // --version
};

struct LaunchParse {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
};

// The arguments after the program's name.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments);

extern const char LaunchUsage[];

// The player's fullscreen choice in settings.ini, once the scene has begun and read it.
bool FullscreenChosen();
// Keeps a switch by F11 or Alt+Enter in settings.ini, with the other choices as they are.
void KeepFullscreen(bool fullscreen);

}  // namespace bakehouse
