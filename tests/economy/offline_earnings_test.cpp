/*
 * Checks the dialog that credits cookies and dough for the time a player was away. The fixture
 * fixes the wall clock and builds the dialog with its canvas, sound and three texts; the tests
 * then set up the current save record, call ToggleOfflineCanvasFirstTime and read back the record,
 * the canvas and the texts. The credit is seconds away times the stored rate times 1.5, bounded
 * below by zero and above by the largest double.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "economy/offline_screen_ui.hpp"
#include "economy/offline_screen_ui_mechanics.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

constexpr int Now = 1'700'000'000;

struct OfflineEarningsTest : testing::FakeClockScene {
    OfflineScreenUI* dialog = nullptr;
    engine::AudioSource* sound = nullptr;

    // The base SetUp comes first because the scene used here belongs to it. The clock is then
    // fixed at Now, so a save time of Now - 3600 is exactly an hour away.
    void SetUp() override {
        FakeClockScene::SetUp();
        engine::Time::UseWallClock(std::make_shared<engine::FakeWallClock>(Now));
        engine::GameObject& root = scene->AddRoot("OfflineCanvas");
        dialog = &root.AddComponent<OfflineScreenUI>();
        auto& mechanics = root.AddComponent<OfflineScreenUIMechanics>();
        // Dialog and mechanics point at each other, so both links are set by hand before the scene
        // begins.
        dialog->offlineScreenUIMechanics = &mechanics;
        mechanics.offlineScreenUI = dialog;
        dialog->OfflineScreenCanvas = &root.AddComponent<engine::Canvas>();
        // Starts hidden, so that an enabled canvas later proves the dialog was opened.
        dialog->OfflineScreenCanvas->enabled = false;
        sound = &root.AddComponent<engine::AudioSource>();
        dialog->MenuSounds = sound;
        for (int i = 0; i < 3; ++i)
            dialog->menuTexts.emplace_back(&root.AddChild("Text" + std::to_string(i)).AddComponent<engine::Text>());
        scene->Begin();
    }
    // Index 0 is the sentence with the period, 1 the cookies gained and 2 the dough gained.
    std::string Shown(std::size_t index) const { return dialog->menuTexts[index]->text; }
};

TEST_F(OfflineEarningsTest, TheFirstStartOfANewGameCreditsAndShowsNothing) {
    SaveData& record = SaveData::current();
    record.CookiePerSecond = 100;
    // An hour at 100 cookies per second would earn a credit, so the zeros below come from the
    // new-user flag and not from an empty period.
    record.LastSavedTime = Now - 3600;
    dialog->ToggleOfflineCanvasFirstTime();
    EXPECT_FALSE(record.IsNewUser);
    EXPECT_FALSE(dialog->OfflineScreenCanvas->enabled);
    EXPECT_EQ(sound->playCount(), 0);
    EXPECT_EQ(record.CookieCount, 0);
    EXPECT_EQ(record.LastOfflineCookie, 0);
    EXPECT_EQ(record.LastOfflineCookieDough, 0);
    EXPECT_EQ(Shown(0), "");
}

TEST_F(OfflineEarningsTest, ALaterStartCreditsOneAndAHalfTimesTheStoredRates) {
    struct Case {
        const char* story;
        double cookiesPerSecond;
        double doughPerSecond;
        int lastSaved;
        double cookies;
        double dough;
        const char* periodText;
        const char* cookiesText;
        const char* doughText;
    };
    // For an hour away, 3600 x 100 x 1.5 gives 540000 cookies and 3600 x 2 x 1.5 gives 10800
    // dough. A save time 500 seconds in the future counts as zero seconds, not as a loss.
    for (const Case& c : {
             Case{"an hour away", 100, 2, Now - 3600, 540000, 10800, "3600", "+540000\n(50%)", "+10800\n(50%)"},
             Case{"big rates", 10000, 0, Now - 3600, 54e6, 0, "3600", "+54.000M\n(50%)", "+0\n(50%)"},
             Case{"clock set back", 100, 2, Now + 500, 0, 0, "0", "+0\n(50%)", "+0\n(50%)"},
             Case{"nothing bought yet", 0, 0, Now - 3600, 0, 0, "3600", "+0\n(50%)", "+0\n(50%)"},
         }) {
        // A fresh record for each case keeps one case's credit out of the next; the opening
        // balances of 10 and 1 show that the credit is added to what is there.
        auto record = std::make_shared<SaveData>();
        record->IsNewUser = false;
        record->CookieCount = 10;
        record->CookieDoughCount = 1;
        record->CookiePerSecond = c.cookiesPerSecond;
        record->CookieDoughPerSecond = c.doughPerSecond;
        record->LastSavedTime = c.lastSaved;
        SaveData::current(record);
        // The previous case left the dialog open, so it is hidden again before the next start.
        dialog->OfflineScreenCanvas->enabled = false;

        dialog->ToggleOfflineCanvasFirstTime();
        EXPECT_TRUE(dialog->OfflineScreenCanvas->enabled) << c.story;
        EXPECT_DOUBLE_EQ(record->CookieCount, 10 + c.cookies) << c.story;
        EXPECT_DOUBLE_EQ(record->CookieDoughCount, 1 + c.dough) << c.story;
        EXPECT_DOUBLE_EQ(record->LastOfflineCookie, c.cookies) << c.story;
        EXPECT_DOUBLE_EQ(record->LastOfflineCookieDough, c.dough) << c.story;
        EXPECT_EQ(record->LastSavedTime, Now) << c.story;
        EXPECT_EQ(Shown(0), std::string("You were offline for ") + c.periodText + " seconds and gained : ") << c.story;
        EXPECT_EQ(Shown(1), c.cookiesText) << c.story;
        EXPECT_EQ(Shown(2), c.doughText) << c.story;
    }
    // One sound for each of the four cases, including the two that credit nothing.
    EXPECT_EQ(sound->playCount(), 4);
}

// An hour away at the largest rate credits the largest amount, never an infinity.
TEST_F(OfflineEarningsTest, TheLargestRatesCreditTheLargestAmount) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    auto record = std::make_shared<SaveData>();
    record->IsNewUser = false;
    record->CookieCount = kLargest;
    // The factor 3600 x 1.5 takes this rate past the range of a double, so an unbounded product
    // would be infinity.
    record->CookiePerSecond = kLargest;
    record->CookieDoughPerSecond = kLargest;
    record->LastSavedTime = Now - 3600;
    SaveData::current(record);
    dialog->ToggleOfflineCanvasFirstTime();
    EXPECT_EQ(record->LastOfflineCookie, kLargest);
    EXPECT_EQ(record->LastOfflineCookieDough, kLargest);
    EXPECT_EQ(record->CookieCount, kLargest);
    EXPECT_EQ(record->CookieDoughCount, kLargest);
    EXPECT_EQ(Shown(1).find("Infinity"), std::string::npos) << Shown(1);
}

TEST_F(OfflineEarningsTest, TheCloseButtonHidesTheDialog) {
    // A new user's first start leaves the canvas hidden, which would give the close call nothing
    // to hide.
    SaveData::current().IsNewUser = false;
    dialog->ToggleOfflineCanvasFirstTime();
    ASSERT_TRUE(dialog->OfflineScreenCanvas->enabled);
    dialog->CloseOfflineCanvas();
    EXPECT_FALSE(dialog->OfflineScreenCanvas->enabled);
}

}  // namespace
}  // namespace bakehouse
