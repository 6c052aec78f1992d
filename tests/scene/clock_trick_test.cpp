// Players who move the device clock: each trip starts the whole game again and again from
// its own save, at the times of the trip, takes whatever daily reward and objective set
// is offered, and quits after an autosave. Whatever the clock does, the offline credit is
// never negative or infinite, no date pays its login reward or draws its objective set
// twice, and going back and forth gains no streak.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "scene/build_scene.hpp"
#include "services/local_game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

constexpr double kDay = 86400;
// 2026-12-23 15:04:05 UTC, the real day of every trip.
constexpr double kRealNow = 1798038245;
constexpr double k2038Overflow = 2147483647;

struct Trip {
    const char* story;
    std::vector<double> visits;  // wall-clock times of the starts, in order
    int streakGained;            // over the trip's starts
};

class ClockTripTest : public testing::FakeClockScene, public ::testing::WithParamInterface<Trip> {
protected:
    testing::TempFolder data;
    testing::TempFolder cloud;
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(kRealNow);
    double engineSeconds = 0;

    void UseFolders() {
        engine::DataFolder::Set(data.path());
        engine::Time::UseWallClock(wall);
        // Not signed in: a file stands where the cloud folder would be made.
        testing::WriteBytes(cloud.path() / "blocked", {});
        GameServices::UseClient(std::make_shared<LocalGameServicesClient>(cloud.path() / "blocked"));
    }

    // One run of the game from its save, at `when`, until just after its first autosave.
    void PlayAt(double when) {
        scene.reset();
        engine::ResetProcessState();
        UseFolders();
        wall->Set(when);
        scene = std::make_unique<engine::Scene>(clock);
        BuildScene(*scene);
        scene->Begin();
        for (int frame = 0; frame < 60; ++frame) {
            engineSeconds += 0.1;
            clock.Set(engineSeconds);
            wall->Advance(0.1);
            scene->Update();
        }
        // The autosave is written off the main thread: it is on disk before the test's own
        // save follows it.
        ASSERT_TRUE(SaveWriter::Finish(30));
        ASSERT_TRUE(ApplicationStart::isNotified);
    }
};

TEST_P(ClockTripTest, PaysNothingTwiceAndNeverCreditsNegativeOrEndlessTime) {
    UseFolders();
    auto saved = std::make_shared<SaveData>();
    saved->IsNewUser = false;
    saved->CookieCount = 1e6;
    saved->CookiePerSecond = 50;
    saved->CookieDoughPerSecond = 5;
    saved->LastSavedTime = static_cast<int>(kRealNow) - 3600;
    saved->LoginStreak = 10;
    saved->LoginStreakRecorded = "12/22/2026";
    saved->LoginStreakClaimed = true;
    saved->DailyTime = "12/22/2026";
    SaveData::current(saved);
    ASSERT_TRUE(SerializationManager::Save("Save", *saved));
    // Played the day before, with that day's reward and objectives taken.
    PlayAt(kRealNow - kDay);
    SaveData::current().LoginStreakClaimed = true;
    for (const auto& event : *SaveData::current().eventElements) event->EventClaimed = true;
    ASSERT_TRUE(SerializationManager::Save("Save", SaveData::current()));

    std::map<std::string, int> rewardsByDate, setsByDate;
    double previousStamp = SaveData::current().LastSavedTime;
    for (const double when : GetParam().visits) {
        PlayAt(when);
        SaveData& record = SaveData::current();
        const std::string date = PlayerProperties::GetDateTimeAtMidnight().ToShortDateString();
        const std::string visit = std::string(GetParam().story) + ", start on " + date;
        EXPECT_TRUE(std::isfinite(record.LastOfflineCookie) && record.LastOfflineCookie >= 0) << visit;
        EXPECT_TRUE(std::isfinite(record.CookieCount) && record.CookieCount >= 1e6) << visit;
        // No credit for more than the time the clock says has passed since the last save.
        EXPECT_LE(record.LastOfflineCookie, 2 * 0.75 * 50 * std::max(0.0, when - previousStamp) + 1) << visit;
        previousStamp = record.LastSavedTime;
        if (!record.LoginStreakClaimed) {
            ++rewardsByDate[date];
            record.LoginStreakClaimed = true;
        }
        bool freshSet = false;
        if (record.eventElements)
            for (const auto& event : *record.eventElements) freshSet = freshSet || (event && !event->EventClaimed);
        if (freshSet) {
            ++setsByDate[date];
            for (const auto& event : *record.eventElements)
                if (event) event->EventClaimed = true;
        }
        ASSERT_TRUE(SerializationManager::Save("Save", record));
    }
    for (const auto& [date, paid] : rewardsByDate) EXPECT_EQ(paid, 1) << GetParam().story << ": reward of " << date;
    for (const auto& [date, drawn] : setsByDate) EXPECT_EQ(drawn, 1) << GetParam().story << ": objectives of " << date;
    EXPECT_EQ(SaveData::current().LoginStreak, 10 + GetParam().streakGained) << GetParam().story;
}

INSTANTIATE_TEST_SUITE_P(
    Trips, ClockTripTest,
    ::testing::Values(
        Trip{"SetBackADayAndReturned", {kRealNow, kRealNow - kDay, kRealNow}, 1},
        Trip{"BackAndForth", {kRealNow, kRealNow + kDay, kRealNow, kRealNow + kDay, kRealNow, kRealNow + kDay}, 2},
        // A year ahead breaks the streak; back on the real day, the far date counts as
        // today (already paid there), and the next real day continues from it.
        Trip{"AYearAheadAndBack", {kRealNow, kRealNow + 365 * kDay, kRealNow, kRealNow + kDay}, -8},
        Trip{"ACenturyAheadAndBack", {kRealNow, kRealNow + 36525 * kDay, kRealNow, kRealNow + kDay}, -8},
        Trip{"To2038AndBeyondAndBack",
             {kRealNow, k2038Overflow - kDay, k2038Overflow + kDay, k2038Overflow + 900 * kDay, kRealNow,
              kRealNow + kDay},
             -8}),
    [](const auto& param) { return std::string(param.param.story); });

}  // namespace
}  // namespace bakehouse
