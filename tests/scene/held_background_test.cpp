// A game that the browser held in the background (a hidden page runs nothing: no timer, no
// frame) and then shows again: the time away is paid as at a start, once, with the
// offline dialog and its double after a minute or more away, and the routines go on at
// their cadence. A desktop's background, in which the game runs on, pays nothing extra.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/platform.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "scene/ui.hpp"
#include "state/application_start.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

class HeldBackgroundTest : public testing::PlayedScene {
protected:
    double rate = 0;  // cookies per second of the baker

    void SetUp() override {
        PlayedScene::SetUp();
        // A new game's first start shows no dialog; a baker with dough for hours.
        ASSERT_FALSE(Shown("OfflineCanvas"));
        SaveData& record = SaveData::current();
        (*record.shopElements)[0]->Level = 1;
        record.CookieDoughCount = 1e9;
        Run(1);
        rate = record.CookiePerSecond;
        ASSERT_GT(rate, 0);
    }

    // As the browser's page does: hidden, the game saves, then nothing of it runs while
    // `wallSeconds` pass on the wall clock; shown, it comes back and hears how long it was
    // held (`heldSeconds` of its own monotonic clock).
    void HideFor(double wallSeconds, double heldSeconds) {
        scene->Pause(true);
        ASSERT_TRUE(SaveWriter::WaitUntilWritten(60));
        PassWallTimeOnly(wallSeconds);
        scene->Pause(false);
        scene->ReturnFromHold(heldSeconds);
    }
    void HideFor(double seconds) { HideFor(seconds, seconds); }

    std::string TextOf(const std::string& name) const {
        return std::string(scene->Find(name)->GetComponent<engine::Text>()->text);
    }
    const engine::Button& DoubleButton() const {
        return *scene->Find("OfflineDoubleButton")->GetComponent<engine::Button>();
    }
    std::string Label() const { return std::string(ui::ButtonLabel(DoubleButton()).text); }
    bool DoubleOffered() const { return DoubleButton().interactable && Label() == "Double!"; }
    int DialogSounds() const { return dynamic_cast<engine::SilentAudio&>(scene->audio()).PlayCount("open"); }
    int NowOnTheGameClock() const { return static_cast<int>(wall->UtcNowSeconds()); }
    std::shared_ptr<SaveData> SavedFile() const { return SerializationManager::Load("Save"); }
};

TEST_F(HeldBackgroundTest, ShownAfterTenMinutesTheTimeAwayIsPaidOnceWithTheDialogAndTheGameGoesOn) {
    SaveData& record = SaveData::current();
    const double cookies = record.CookieCount, playTime = record.playTimeLocal;
    const int sounds = DialogSounds();
    HideFor(600);

    const double credit = 1.5 * rate * 600;
    EXPECT_DOUBLE_EQ(record.LastOfflineCookie, credit);
    EXPECT_DOUBLE_EQ(record.CookieCount, cookies + credit);
    EXPECT_TRUE(Shown("OfflineCanvas"));
    EXPECT_EQ(DialogSounds(), sounds + 1);
    EXPECT_EQ(TextOf("OfflineTimeText"), "You were offline for 600 seconds and gained : ");
    EXPECT_TRUE(DoubleOffered());
    EXPECT_EQ(record.LastSavedTime, NowOnTheGameClock()) << "the credit stamps the time it paid up to";
    // Nothing ran while held: no production pass, and no autosave after the one on the way.
    EXPECT_EQ(record.playTimeLocal, playTime);
    EXPECT_EQ(SavedFile()->LastSavedTime, NowOnTheGameClock() - 600);

    // The production goes on at its pace: ten passes in the next second, each a tenth of
    // the rate, with no burst for the time away.
    Run(1);
    EXPECT_NEAR(record.playTimeLocal, playTime + 1, 1e-9);
    EXPECT_NEAR(record.CookieCount, cookies + credit + rate, 1e-9 * record.CookieCount);
    // Hidden and shown again at once: the same ten minutes are not paid again.
    const double later = record.CookieCount;
    HideFor(0);
    EXPECT_EQ(record.CookieCount, later);
    EXPECT_EQ(DialogSounds(), sounds + 1);
}

TEST_F(HeldBackgroundTest, HiddenAgainWhileTheDialogIsUpOnlyTheNewTimeAwayIsPaidWithADoubleOfItsOwn) {
    SaveData& record = SaveData::current();
    const double cookies = record.CookieCount;
    HideFor(600);
    Tap("OfflineDoubleButton");
    ASSERT_EQ(Label(), "Doubled!");
    HideFor(60);

    EXPECT_TRUE(Shown("OfflineCanvas"));
    EXPECT_EQ(TextOf("OfflineTimeText"), "You were offline for 60 seconds and gained : ");
    EXPECT_DOUBLE_EQ(record.LastOfflineCookie, 1.5 * rate * 60);
    ASSERT_TRUE(DoubleOffered());
    Tap("OfflineDoubleButton");
    Tap("OfflineDoubleButton");
    EXPECT_DOUBLE_EQ(record.CookieCount, cookies + 1.5 * 1.5 * rate * 660);
    Tap("CollectButton");
    Run(0.5);
    EXPECT_FALSE(Shown("OfflineCanvas"));
}

// A glance at another app brings up no dialog: the time away is paid into the totals, and
// a dialog already up keeps the credit it shows, and its double.
TEST_F(HeldBackgroundTest, UnderAMinuteAwayIsPaidWithoutTheDialog) {
    SaveData& record = SaveData::current();
    const double cookies = record.CookieCount;
    HideFor(30);
    EXPECT_DOUBLE_EQ(record.CookieCount, cookies + 1.5 * rate * 30);
    EXPECT_FALSE(Shown("OfflineCanvas"));
    EXPECT_EQ(DialogSounds(), 0);
    EXPECT_EQ(record.LastOfflineCookie, 0);
    EXPECT_EQ(record.LastSavedTime, NowOnTheGameClock());

    HideFor(600);
    const double shown = record.LastOfflineCookie;
    HideFor(59);
    EXPECT_EQ(TextOf("OfflineTimeText"), "You were offline for 600 seconds and gained : ");
    EXPECT_EQ(record.LastOfflineCookie, shown);
    EXPECT_EQ(DialogSounds(), 1);
    Tap("OfflineDoubleButton");
    EXPECT_DOUBLE_EQ(record.CookieCount, cookies + 1.5 * rate * (30 + 600 + 59) + shown / 2);
}

// What the player does with the dialog of a return of ten minutes before the page is hidden
// again for five: the dialog then shows, and its double pays, what is still to double.
enum class MeanWhile { Nothing, GlanceAway, TakeTheDouble, Collect };

struct SecondReturn {
    const char* name;
    MeanWhile meanwhile;
    int shownSeconds;    // the time away the dialog shows after the second return
    int doubledSeconds;  // the time away whose double is paid in all
};

class SecondReturnTest : public HeldBackgroundTest, public ::testing::WithParamInterface<SecondReturn> {};

TEST_P(SecondReturnTest, TheDialogShowsWhatIsStillToDoubleAndItsDoubleIsPaidOnce) {
    SaveData& record = SaveData::current();
    (*record.managerElements)[0]->Level = 1;  // a mixer, so that dough is owed too
    Run(1);
    const double dough = record.CookieDoughPerSecond;
    ASSERT_GT(dough, 0);
    const double cookies0 = record.CookieCount, dough0 = record.CookieDoughCount;
    const MeanWhile meanwhile = GetParam().meanwhile;

    HideFor(600);
    ASSERT_TRUE(DoubleOffered());
    if (meanwhile == MeanWhile::GlanceAway) HideFor(30);
    if (meanwhile == MeanWhile::TakeTheDouble) Tap("OfflineDoubleButton");
    if (meanwhile == MeanWhile::Collect) {
        Tap("CollectButton");
        ASSERT_FALSE(Shown("OfflineCanvas"));
    }
    HideFor(300);

    const int shown = GetParam().shownSeconds;
    const int away = 900 + (meanwhile == MeanWhile::GlanceAway ? 30 : 0);
    EXPECT_TRUE(Shown("OfflineCanvas"));
    EXPECT_EQ(DialogSounds(), 2) << "each return of a minute or more sounds";
    EXPECT_EQ(TextOf("OfflineTimeText"), "You were offline for " + std::to_string(shown) + " seconds and gained : ");
    EXPECT_EQ(TextOf("OfflineGainedText"), "+" + PlayerProperties::ParseDoubleToString(1.5 * rate * shown) + "\n(50%)");
    EXPECT_EQ(TextOf("OfflineMoneyGainedText"),
              "+" + PlayerProperties::ParseDoubleToString(1.5 * dough * shown) + "\n(50%)");
    EXPECT_DOUBLE_EQ(record.LastOfflineCookie, 1.5 * rate * shown);
    EXPECT_DOUBLE_EQ(record.LastOfflineCookieDough, 1.5 * dough * shown);
    EXPECT_EQ(record.LastSavedTime, NowOnTheGameClock());

    ASSERT_TRUE(DoubleOffered());
    Tap("OfflineDoubleButton");
    Tap("OfflineDoubleButton");
    EXPECT_EQ(Label(), "Doubled!");
    const int doubled = GetParam().doubledSeconds;
    EXPECT_DOUBLE_EQ(record.CookieCount, cookies0 + 1.5 * rate * away + 0.75 * rate * doubled);
    EXPECT_DOUBLE_EQ(record.CookieDoughCount, dough0 + 1.5 * dough * away + 0.75 * dough * doubled);

    // Once doubled, the next return is a time away of its own, with a double of its own.
    HideFor(120);
    EXPECT_EQ(TextOf("OfflineTimeText"), "You were offline for 120 seconds and gained : ");
    EXPECT_DOUBLE_EQ(record.LastOfflineCookie, 1.5 * rate * 120);
    EXPECT_DOUBLE_EQ(record.LastOfflineCookieDough, 1.5 * dough * 120);
    EXPECT_TRUE(DoubleOffered());
}

INSTANTIATE_TEST_SUITE_P(
    Returns, SecondReturnTest,
    ::testing::Values(SecondReturn{"WithTheDialogLeftUp", MeanWhile::Nothing, 900, 900},
                      // The glance is paid into the totals alone; the dialog still shows both returns.
                      SecondReturn{"AfterAGlanceAwayInBetween", MeanWhile::GlanceAway, 900, 900},
                      SecondReturn{"AfterTheDoubleWasTaken", MeanWhile::TakeTheDouble, 300, 900},
                      // Collecting without the double lets that double go.
                      SecondReturn{"AfterTheDialogWasCollected", MeanWhile::Collect, 300, 300}),
    [](const ::testing::TestParamInfo<SecondReturn>& test) { return test.param.name; });

struct UnpaidReturn {
    const char* name;
    double wallSeconds;  // what the wall clock moved while the page was hidden
    double heldSeconds;
};

class UnpaidReturnTest : public HeldBackgroundTest, public ::testing::WithParamInterface<UnpaidReturn> {};

// Back within the second of the save on the way out, or to a clock set back before it:
// nothing is owed, so nothing is paid and no dialog opens; the game plays on.
TEST_P(UnpaidReturnTest, PaysNothingAndOpensNoDialog) {
    SaveData& record = SaveData::current();
    const double cookies = record.CookieCount;
    const int sounds = DialogSounds();
    HideFor(GetParam().wallSeconds, GetParam().heldSeconds);
    EXPECT_EQ(record.CookieCount, cookies);
    EXPECT_EQ(record.LastOfflineCookie, 0);
    EXPECT_FALSE(Shown("OfflineCanvas"));
    EXPECT_EQ(DialogSounds(), sounds);
    Run(1);
    EXPECT_NEAR(record.CookieCount, cookies + rate, 1e-9 * record.CookieCount);
}

INSTANTIATE_TEST_SUITE_P(Returns, UnpaidReturnTest,
                         ::testing::Values(UnpaidReturn{"WithinTheSecondOfTheSave", 0.5, 0.5},
                                           UnpaidReturn{"ToAClockSetBackAnHour", -3600, 600}),
                         [](const ::testing::TestParamInfo<UnpaidReturn>& test) { return test.param.name; });

TEST_F(HeldBackgroundTest, ADesktopBackgroundInWhichTheGameRunsOnPaysNothingExtra) {
    SaveData& record = SaveData::current();
    const double cookies = record.CookieCount;
    scene->Pause(true);
    Run(600);  // minimised: the routines keep their beat
    scene->Pause(false);
    EXPECT_FALSE(Shown("OfflineCanvas"));
    EXPECT_EQ(record.LastOfflineCookie, 0);
    EXPECT_NEAR(record.CookieCount, cookies + rate * 600, 1e-9 * record.CookieCount) << "only what the passes baked";
}

// Hidden before the save was read and compared: the start-up's own credit, when the page
// is shown, pays the hour before this start and the time hidden together, once.
TEST_F(HeldBackgroundTest, HiddenDuringStartUpTheStartsCreditPaysTheWholeTimeAwayOnce) {
    SaveData saved = SaveData::current();
    saved.CookiePerSecond = 100;
    saved.LastSavedTime = NowOnTheGameClock() - 3600;
    ASSERT_TRUE(SerializationManager::Save("Save", saved));
    BeginAfresh();
    ASSERT_FALSE(ApplicationStart::isApplicationStarted);
    HideFor(600);
    EXPECT_FALSE(Shown("OfflineCanvas")) << "the start-up has not credited yet";
    Run(5);
    ASSERT_TRUE(ApplicationStart::isApplicationStarted);

    // The hour, the ten minutes, and the seconds of start-up before the credit.
    const double period = SaveData::current().LastOfflineCookie / (1.5 * 100);
    EXPECT_EQ(period, std::floor(period));
    EXPECT_GE(period, 4200);
    EXPECT_LE(period, 4205);
    EXPECT_EQ(TextOf("OfflineTimeText"),
              "You were offline for " + std::to_string(static_cast<int>(period)) + " seconds and gained : ");
    EXPECT_EQ(DialogSounds(), 1);
}

}  // namespace
}  // namespace bakehouse
