// Going to the background through SDL's own event path, in the real main loop offscreen:
// the game saves at once, between two autosaves.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "engine/platform.hpp"
#include "engine/sdl/app.hpp"
#include "scene/build_scene.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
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

// Once the record is final, marks it, sends the event and, a frame later, reads the save.
class BackgroundProbe : public engine::Component {
public:
    BackgroundEvent kind{};
    std::optional<double>* savedShares = nullptr;  // the test's, which outlives the scene

    void Start() override { StartCoroutine(Probe()); }

private:
    engine::Routine Probe() {
        while (!ApplicationStart::isFileCompareReady) co_await engine::Wait{0.1};
        co_await engine::Wait{0.5};
        SaveData::current().NumberOfShare = 31;
        SDL_PushEvent(&kind.event);
        co_await engine::Wait{0.2};
        if (auto saved = SerializationManager::Load("Save")) *savedShares = saved->NumberOfShare;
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

TEST_P(BackgroundSaveTest, SavesAtOnce) {
    std::optional<double> savedShares;
    engine::sdl::RunOptions run;
    run.dataFolder = data.path();
    run.runForSeconds = 4;  // the autosaves fall at 0 and 5 s
    run.build = [&](engine::Scene& scene) {
        BuildScene(scene);
        auto& probe = scene.AddRoot("BackgroundProbe").AddComponent<BackgroundProbe>();
        probe.kind = GetParam();
        probe.savedShares = &savedShares;
    };
    ASSERT_EQ(engine::sdl::Run(run), 0);
    ASSERT_TRUE(savedShares.has_value()) << "the save could not be read after the event";
    EXPECT_EQ(*savedShares, 31);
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
