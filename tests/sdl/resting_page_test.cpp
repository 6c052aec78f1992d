// The whole game at rest as a browser's page runs it: the routines' wake-ups, ten a second,
// are put off to about one a second, and every pass due meanwhile runs at it. The baking
// goes on exactly as in a game woken for each pass, and the autosave still saves it.

#include <gtest/gtest.h>

#include <utility>

#include "engine/sdl/frame_timing.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

using engine::sdl::FrameTiming;
using engine::sdl::Never;

class RestingPageTest : public testing::PlayedScene {
protected:
    // A baker with dough for hours, so that every pass bakes.
    void SetUp() override {
        PlayedScene::SetUp();
        SaveData& record = SaveData::current();
        (*record.shopElements)[0]->Level = 1;
        record.CookieDoughCount = 1e9;
        Run(1);
        ASSERT_GT(record.CookiePerSecond, 0);
    }

    // `seconds` of the page's loop at rest (nothing drawn or touched for long): each wake-up
    // where the loop asks for it, taking the passes it put off. Answers the wake-ups for the
    // routines' timed waits (the others are the frames of the tip's slide).
    int RestFor(double seconds) {
        FrameTiming timing{.lastPresent = clock.Now() - 10, .restingGather = 1.0};
        const double end = clock.Now() + seconds;
        int wakeUps = 0;
        while (clock.Now() < end - 1e-9) {
            const double wake = engine::sdl::NextWakeUp(scene->scheduler(), timing, end);
            if (!engine::sdl::WakesForFrame(scene->scheduler(), timing)) ++wakeUps;
            Step(wake - clock.Now(), std::exchange(timing.gatheredUntil, -Never));
        }
        return wakeUps;
    }
};

TEST_F(RestingPageTest, AMinuteAtRestBakesAndCountsAsMuchAsTenPassesASecondAndIsSaved) {
    SaveData& record = SaveData::current();
    const double rate = record.CookiePerSecond;
    const double cookies = record.CookieCount, playTime = record.playTimeLocal;
    const int wakeUps = RestFor(60);
    EXPECT_LE(wakeUps, 60) << "a minute of passes ten times a second";
    EXPECT_NEAR(record.CookieCount, cookies + rate * 60, 1e-6 * rate);
    EXPECT_NEAR(record.playTimeLocal, playTime + 60, 1e-6);
    // Then played again: one pass every 0.1 s, on the same cadence.
    Run(1);
    EXPECT_NEAR(record.CookieCount, cookies + rate * 61, 1e-6 * rate);
    const auto saved = SerializationManager::Load("Save");
    ASSERT_NE(saved, nullptr);
    EXPECT_GE(saved->CookieCount, cookies + rate * 56) << "the autosave of the last five seconds";
}

}  // namespace
}  // namespace bakehouse
