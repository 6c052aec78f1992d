// Going to the background through SDL's own event path, in the real main loop offscreen:
// the game saves at once, between two autosaves, and commits the cloud copy too.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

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

// The shares of the save at `path`, if it can be read.
std::optional<double> SavedShares(const std::filesystem::path& path) {
    const auto record = testing::ReadSave(path);
    return record ? std::optional<double>(record->NumberOfShare) : std::nullopt;
}

struct Saved {
    std::optional<double> local, cloud;
};

// Once the record is final, marks it, sends the event and, a few frames later, reads the
// save and its cloud copy.
class BackgroundProbe : public engine::Component {
public:
    BackgroundEvent kind{};
    Saved* saved = nullptr;  // the test's, which outlives the scene

    void Start() override { StartCoroutine(Probe()); }

private:
    engine::Routine Probe() {
        while (!ApplicationStart::isFileCompareReady) co_await engine::Wait{0.1};
        co_await engine::Wait{0.5};
        SaveData::current().NumberOfShare = 31;
        SDL_PushEvent(&kind.event);
        co_await engine::Wait{0.2};
        saved->local = SavedShares(engine::DataFolder::Path() / "saves" / "Save.save");
        saved->cloud = SavedShares(engine::DataFolder::Path() / "cloud" / "Dunkary.save");
        SDL_PushEvent(&kind.back);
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
    run.runForSeconds = 4;  // the autosaves fall at 0 and 5 s
    run.build = [&](engine::Scene& scene) {
        BuildScene(scene);
        auto& probe = scene.AddRoot("BackgroundProbe").AddComponent<BackgroundProbe>();
        probe.kind = GetParam();
        probe.saved = &saved;
    };
    ASSERT_EQ(engine::sdl::Run(run), 0);
    EXPECT_EQ(saved.local, 31);
    EXPECT_EQ(saved.cloud, 31) << "signed in, the cloud copy is committed as well";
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
