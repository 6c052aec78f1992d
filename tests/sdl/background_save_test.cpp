// Going to the background through SDL's own event path, in the real main loop offscreen:
// the game saves at once, between two autosaves, and commits the cloud copy too. The
// probe waits on what the game writes, never on the time it takes.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/platform.hpp"
#include "engine/sdl/app.hpp"
#include "scene/build_scene.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

struct BackgroundEvent {
    const char* name;
    SDL_Event event;
    SDL_Event back;  // the return to the foreground
};

SDL_Event OfType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event = OfType(SDL_WINDOWEVENT);
    event.window.event = static_cast<Uint8>(id);
    return event;
}

void PrintTo(const BackgroundEvent& kind, std::ostream* out) { *out << kind.name; }

// The save at `path`, if it can be read.
std::shared_ptr<SaveData> SavedAt(const std::filesystem::path& path) { return testing::ReadSave(path); }

// The game's autosave beat, in seconds of engine time.
constexpr double kAutoSaveSeconds = 5;
// However slow the machine, the probe gives up after this much engine time.
constexpr double kGiveUpSeconds = 60;

struct Saved {
    bool local = false;  // the local save held the mark on the first frame after the event
    bool cloud = false;  // and the cloud copy held it before the next autosave was due
    double cloudAfter = -1;  // seconds of engine time from the event to the cloud copy
};

// Once the game's first autosave is on disk (so that the next one is a whole beat away),
// marks the record, sends the event, and watches the save and its cloud copy frame by
// frame; then ends the run.
class BackgroundProbe : public engine::Component {
public:
    BackgroundEvent kind{};
    Saved* saved = nullptr;  // the test's, which outlives the scene

    void Start() override { StartCoroutine(Probe()); }

private:
    static bool Marked(const std::filesystem::path& path) {
        const auto record = SavedAt(path);
        return record && record->NumberOfShare == 31;
    }

    engine::Routine Probe() {
        const engine::Scheduler& clock = scene().scheduler();
        const auto local = engine::DataFolder::Path() / "saves" / "Save.save";
        const auto cloud = engine::DataFolder::Path() / "cloud" / "Dunkary.save";
        // A new game's file carries no save time until its first autosave.
        const auto autosaved = [&] {
            const auto record = SavedAt(local);
            return record && record->LastSavedTime != 0;
        };
        while (!autosaved() && clock.Now() < kGiveUpSeconds) co_await engine::Wait{0.02};
        const double sent = clock.Now();
        SaveData::current().NumberOfShare = 31;
        SDL_PushEvent(&kind.event);
        co_await engine::NextFrame{};
        saved->local = Marked(local);
        while (!Marked(cloud) && clock.Now() < sent + kGiveUpSeconds) co_await engine::NextFrame{};
        saved->cloudAfter = clock.Now() - sent;
        saved->cloud = Marked(cloud) && saved->cloudAfter < kAutoSaveSeconds;
        SDL_PushEvent(&kind.back);
        co_await engine::NextFrame{};
        SDL_Event quit = OfType(SDL_QUIT);
        SDL_PushEvent(&quit);
    }
};

class BackgroundSaveTest : public ::testing::TestWithParam<BackgroundEvent> {
protected:
    testing::TempFolder data;
    void SetUp() override {
        engine::ResetProcessState();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { engine::ResetProcessState(); }
};

TEST_P(BackgroundSaveTest, SavesBothCopiesAtOnce) {
    Saved saved;
    engine::sdl::RunOptions run;
    run.dataFolder = data.path();
    run.assetFolder = BAKEHOUSE_ASSETS_DIR;
    run.build = [&](engine::Scene& scene) {
        BuildScene(scene);
        auto& probe = scene.AddRoot("BackgroundProbe").AddComponent<BackgroundProbe>();
        probe.kind = GetParam();
        probe.saved = &saved;
    };
    ASSERT_EQ(engine::sdl::Run(run), 0);
    EXPECT_TRUE(saved.local) << "the event's own save, before any autosave could come";
    EXPECT_TRUE(saved.cloud) << "signed in, the cloud copy is committed as well, " << saved.cloudAfter
                             << " s after the event (the next autosave is " << kAutoSaveSeconds << " s away)";
}

INSTANTIATE_TEST_SUITE_P(
    Events, BackgroundSaveTest,
    ::testing::Values(BackgroundEvent{"WillEnterBackground", OfType(SDL_APP_WILLENTERBACKGROUND),
                                      OfType(SDL_APP_DIDENTERFOREGROUND)},
                      BackgroundEvent{"Minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                      WindowEvent(SDL_WINDOWEVENT_RESTORED)}),
    [](const ::testing::TestParamInfo<BackgroundEvent>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace bakehouse
