#pragma once
// The SDL2 back-end's entry point: it opens the window (or an offscreen one), the sound
// and the data folder, lets the caller build the scene, and runs the main loop until the
// player closes the window. No SDL type is needed to call it.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace engine::sdl {

struct RunOptions {
    std::string title = "Bakehouse";
    int windowWidth = 0;                // the window's size in the platform's points;
    int windowHeight = 0;               // 0 for both fits the portrait screen to the display
    std::filesystem::path dataFolder;   // every file of the game; empty: the desktop's places (user_folders.hpp)
    std::filesystem::path assetFolder;  // the pictures; empty: found from the program's place
    double runForSeconds = 0;           // above 0: quit after that long, as closing the window does
    std::filesystem::path screenshot;   // the last frame as PNG on quit; runs offscreen without a display
    std::filesystem::path frameTimes;   // on quit: when each drawn frame woke and its work in ms (benchmarks)
    std::filesystem::path wakeTimes;    // the same for every wake-up of the loop, drawn or not (benchmarks)
    bool softwareRender = false;        // draw with SDL's software renderer even where a GPU is
    bool fullscreen = false;            // open fullscreen, whatever the player's choice
    // The player's fullscreen choice, asked once the scene has begun (the window shows then),
    // and told each switch by F11 or Alt+Enter so the choice is kept.
    std::function<bool()> fullscreenChosen;
    std::function<void(bool)> fullscreenSwitched;
    std::function<void(Scene&)> build;  // fills the scene before it begins
    // After the quit hooks: true while work they began is still on its way (a cloud
    // commit); frames keep running for it a short while before the process ends.
    std::function<bool()> quitWorkPending;
};

// Runs the game; the result is the process's exit status.
int Run(const RunOptions& options);

}  // namespace engine::sdl
