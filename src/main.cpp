// The launcher: reads the few options, then hands the scene to the SDL2 back-end.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/sdl/app.hpp"
#include "scene/build_scene.hpp"
#include "scene/launch_options.hpp"
#include "services/main_thread.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"

namespace {
// A disk busy with other work may take seconds for the quit's saves; past this the
// process ends without them, as a kill would, leaving the saves before them whole.
constexpr double kLastWritesSeconds = 20;
}  // namespace

int main(int argc, char* argv[]) {
    // A log line to a stderr nobody reads any more (a closed terminal, a desktop launcher)
    // fails as a write instead of ending the game before its next save.
    std::signal(SIGPIPE, SIG_IGN);
    const bakehouse::LaunchParse parsed =
        bakehouse::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "bakehouse: %s (see bakehouse --help)\n", parsed.error.c_str());
        return 2;
    }
    const bakehouse::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(bakehouse::LaunchUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("bakehouse " BAKEHOUSE_VERSION);
        return 0;
    }
    engine::sdl::RunOptions run;
    run.windowWidth = options.windowWidth;
    run.windowHeight = options.windowHeight;
    run.dataFolder = options.dataFolder;
    run.runForSeconds = options.runForSeconds;
    run.screenshot = options.screenshot;
    run.frameTimes = options.frameTimes;
    run.frameLog = options.frameLog;
    run.softwareRender = options.softwareRender;
    run.fullscreen = options.fullscreen;
    run.fullscreenChosen = bakehouse::FullscreenChosen;
    run.fullscreenSwitched = bakehouse::KeepFullscreen;
    run.build = [&options](engine::Scene& scene) { bakehouse::BuildScene(scene, options); };
    // The final save's cloud commit answers at later frames.
    run.quitWorkPending = [] { return bakehouse::PendingMainThreadCallbacks() > 0; };
    const int status = engine::sdl::Run(run);
    // The last saves are on their way to the disk: the process ends once they are there.
    bakehouse::SaveWriter::Finish(kLastWritesSeconds);
    // A run that never managed to save tells whoever started it.
    if (status == 0 && bakehouse::SerializationManager::NeverSaved()) {
        std::fprintf(stderr, "bakehouse: nothing was saved in this run: %s\n",
                     bakehouse::SerializationManager::SavingProblem().c_str());
        return 3;
    }
    return status;
}
