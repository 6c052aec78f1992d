/*
 * Plays AdManager in a small scene on fake clocks and checks its two rewards: a timed double bonus
 * and a one-time payout on top of the offline credit. State passes through SaveData::current(),
 * which tests fill before the scene is built and read after each press or step; the texts and
 * buttons on GameScreenUI show the same state to the player. The manager holds back until
 * ApplicationStart::isApplicationStarted is set, so a test builds the scene, sets the flag and
 * then steps time. Wall clock and random source are replaced in SetUp, which makes countdowns and
 * drawn kinds exact.
 */
#include "economy/ad_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/power_up.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/statistic_element_controller.hpp"
#include "screens/game_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// Must fit the int that PowerUpActivatedTime is compared with, so it stays below 2'147'483'647.
constexpr int Now = 1'700'000'000;

// Remembers the ranges asked for and answers with the scripted kind.
class RecordingRandom final : public engine::RandomSource {
public:
    int kind = 0;
    std::vector<std::pair<int, int>> asked;
    int Range(int min, int maxExclusive) override {
        asked.emplace_back(min, maxExclusive);
        // Only a draw whose exclusive bound is NoBonus, the draw of a kind, gets the scripted
        // answer; other callers get their own minimum, so a scripted kind cannot fall outside
        // their range.
        return maxExclusive == NoBonus ? kind : min;
    }
};

struct AdManagerTest : testing::FakeClockScene {
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(Now);
    std::shared_ptr<RecordingRandom> random = std::make_shared<RecordingRandom>();
    AdManager* ads = nullptr;
    GameScreenUI* screen = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        engine::Time::UseWallClock(wall);
        engine::Random::UseSource(random);
        SaveData::current().statisticElements = StatisticElementController::InitializeDefaultArray();
        // Kind zero is a real bonus, so "none" has to be set explicitly.
        SaveData::current().PowerUp = NoBonus;
    }

    // Builds the scene anew on the current record, as a start of the game does.
    void StartGame() {
        // Destroys the previous scene with its components; screen and ads point into it and are
        // stale until they are reassigned below.
        scene = std::make_unique<engine::Scene>(clock);
        engine::GameObject& game = scene->AddRoot("GameCanvas");
        screen = &game.AddComponent<GameScreenUI>();
        engine::GameObject& offer = game.AddChild("AdBonusButton");
        offer.SetActive(false);
        screen->AdBonusButton = &offer;
        screen->AdBonusButtonButton = &offer.AddComponent<engine::Button>();
        screen->AdBonusButtonImg = &offer.AddComponent<engine::Image>();
        screen->AdTimedPowerUpImage = &offer.AddChild("Icon").AddComponent<engine::Image>();
        screen->AdTimer = &offer.AddChild("Timer").AddComponent<engine::Text>();
        // Sprites and colours are both indexed by kind, with the fifth entry, at NoBonus, for the
        // ready state.
        screen->AdImage = {"production", "dough", "click", "experience", "ready"};
        for (std::uint32_t rgb : {0x111111u, 0x222222u, 0x333333u, 0x444444u, 0xffffffu})
            screen->Colors.push_back(engine::Color::Hex(rgb));

        engine::GameObject& dialog = scene->AddRoot("OfflineCanvas");
        ads = &dialog.AddComponent<AdManager>();
        ads->gameScreenUI = screen;
        ads->OfflineDoubleButton = &dialog.AddComponent<engine::Button>();
        ads->OfflineDoubleButton->interactable = false;
        ads->OfflineDoubleText = &dialog.AddChild("Label").AddComponent<engine::Text>();
        // Runs last, so the components find every reference above already set.
        scene->Begin();
    }
    void Step(double seconds) {
        // Both clocks move by the same amount before the single update. A long step is therefore
        // one late pass, not many: Step(60) updates once.
        clock.Advance(seconds);
        wall->Advance(seconds);
        scene->Update();
    }
    void StartGameAndFinishStartUp() {
        StartGame();
        // Set only after Begin, as in a real start; the half second gives the waiting manager a
        // pass in which to see it.
        ApplicationStart::isApplicationStarted = true;
        Step(0.5);
    }
    std::string Timer() const { return screen->AdTimer->text; }
    static double PowerUpsUsed() { return (*SaveData::current().statisticElements)[9]->StatisticProgress; }
};

TEST_F(AdManagerTest, ThePressDrawsAKindAndStartsAFifteenMinuteCountdown) {
    StartGameAndFinishStartUp();
    Step(5);
    EXPECT_TRUE(screen->AdBonusButton->activeSelf());
    EXPECT_EQ(Timer(), "x2 Bonus Ready!");
    random->kind = ClickBonus;
    ads->ShowAdOnClick("rewardedVideoPowerUp");

    EXPECT_EQ(random->asked.back(), (std::pair{0, 4}));
    EXPECT_EQ(PowerUpsUsed(), 1);
    EXPECT_EQ(SaveData::current().PowerUp, ClickBonus);
    // Start-up took 0.5 s and the step 5 s, so the clock stands at Now + 5.5 and the fraction is
    // dropped.
    EXPECT_EQ(SaveData::current().PowerUpActivatedTime, Now + 5);  // whole seconds of the game clock
    EXPECT_FALSE(screen->AdBonusButtonButton->interactable);
    EXPECT_EQ(Timer(), "Taps\nx2 Bonus: 15:00") << "what is doubled, and for how long";
    EXPECT_EQ(screen->AdTimedPowerUpImage->sprite, "click");
    EXPECT_EQ(screen->AdTimedPowerUpImage->color, screen->Colors[ClickBonus]);

    Step(1);
    EXPECT_EQ(Timer(), "Taps\nx2 Bonus: 14:59");
    Step(60);  // one late pass, reading the clock afresh
    // 900 - 61 = 839 seconds, which is 13:59; counting passes instead of time would show 14:58.
    EXPECT_EQ(Timer(), "Taps\nx2 Bonus: 13:59");
}

TEST_F(AdManagerTest, TheBonusEndsOnThePassAfterTheCountdownReachesZero) {
    StartGameAndFinishStartUp();
    random->kind = DoughBonus;
    ads->ShowAdOnClick("rewardedVideoPowerUp");
    // Lands exactly on 900 elapsed seconds: the text already reads zero, but the bonus still holds
    // until the next pass.
    for (int second = 0; second < 900; ++second) Step(1);
    EXPECT_EQ(Timer(), "Dough\nx2 Bonus: 00:00");
    EXPECT_EQ(SaveData::current().PowerUp, DoughBonus);

    Step(1);
    EXPECT_EQ(SaveData::current().PowerUp, NoBonus);
    EXPECT_TRUE(screen->AdBonusButtonButton->interactable);
    EXPECT_FALSE(screen->AdBonusButton->activeSelf());
    EXPECT_EQ(Timer(), "x2 Bonus Ready!");
    EXPECT_EQ(screen->AdTimedPowerUpImage->sprite, "ready");
    for (int second = 0; second < 5; ++second) Step(1);
    EXPECT_TRUE(screen->AdBonusButton->activeSelf()) << "offered again within 5 s";
}

TEST_F(AdManagerTest, ARestartResumesARunningBonusOrEndsAnExpiredOne) {
    struct Case {
        int secondsSinceDraw;
        int kindAfterStart;
        const char* timer;
        bool pressable;
    };
    // A bonus lasts 900 s, so 300 s after the draw 600 s remain, shown as 10:00. At exactly 900 s
    // a restart ends it at once, without the extra pass at 00:00 that a running countdown gets.
    for (const Case& c : {Case{300, ExperienceBonus, "Experience\nx2 Bonus: 10:00", false},
                          Case{900, NoBonus, "x2 Bonus Ready!", true}, Case{5000, NoBonus, "x2 Bonus Ready!", true}}) {
        ApplicationStart::isApplicationStarted = false;
        SaveData::current().PowerUp = ExperienceBonus;
        // Taken from the clock rather than Now, because each earlier case has already moved the
        // clock by half a second.
        SaveData::current().PowerUpActivatedTime = static_cast<int>(wall->UtcNowSeconds()) - c.secondsSinceDraw;
        StartGame();
        EXPECT_EQ(SaveData::current().PowerUp, ExperienceBonus) << "nothing before the game has started";
        ApplicationStart::isApplicationStarted = true;
        Step(0.5);
        EXPECT_EQ(SaveData::current().PowerUp, c.kindAfterStart) << c.secondsSinceDraw;
        EXPECT_EQ(Timer(), c.timer) << c.secondsSinceDraw;
        EXPECT_EQ(screen->AdBonusButtonButton->interactable, c.pressable) << c.secondsSinceDraw;
    }
}

TEST_F(AdManagerTest, ANewGamesKindZeroAtTimeZeroIsNoBonus) {
    SaveData::current().PowerUp = ProductionBonus;
    // Time zero is about 1.7 billion seconds before the fake present, far beyond the 900 s a bonus
    // lasts.
    SaveData::current().PowerUpActivatedTime = 0;
    StartGameAndFinishStartUp();
    EXPECT_EQ(SaveData::current().PowerUp, NoBonus);
    EXPECT_EQ(Timer(), "x2 Bonus Ready!");
}

TEST_F(AdManagerTest, AKindOutsideTheTableFromADamagedSaveEndsAtOnce) {
    // 99 and -1 would index outside the five-entry sprite and colour tables. The activation time
    // is the present, so expiry cannot be what ends these bonuses; the kind itself must be
    // rejected.
    for (int kind : {99, -1, static_cast<int>(NoBonus)}) {
        ApplicationStart::isApplicationStarted = false;
        SaveData::current().PowerUp = kind;
        SaveData::current().PowerUpActivatedTime = static_cast<int>(wall->UtcNowSeconds());
        StartGameAndFinishStartUp();
        EXPECT_EQ(SaveData::current().PowerUp, NoBonus) << kind;
        EXPECT_TRUE(screen->AdBonusButtonButton->interactable) << kind;
        EXPECT_EQ(Timer(), "x2 Bonus Ready!") << kind;
    }
}

TEST_F(AdManagerTest, DoublePaysHalfOfTheOfflineCreditOnce) {
    SaveData& record = SaveData::current();
    record.LastOfflineCookie = 1000;
    record.LastOfflineCookieDough = 10;
    record.CookieCount = 1000;
    record.CookieDoughCount = 10;
    StartGame();
    EXPECT_FALSE(ads->OfflineDoubleButton->interactable) << "as the scene set it, before the first offer pass";
    ApplicationStart::isApplicationStarted = true;
    Step(0.5);
    EXPECT_TRUE(ads->OfflineDoubleButton->interactable);
    EXPECT_EQ(ads->OfflineDoubleText->text, "Double!");

    ads->ShowAdOnClick("rewardedVideoOffline");
    // The credit is already part of the count, so the press adds half of it: 1000 + 500 cookies
    // and 10 + 5 dough.
    EXPECT_DOUBLE_EQ(record.CookieCount, 1500);
    EXPECT_DOUBLE_EQ(record.CookieDoughCount, 15);
    EXPECT_FALSE(ads->OfflineDoubleButton->interactable);
    EXPECT_EQ(ads->OfflineDoubleText->text, "Doubled!");

    // Calls the handler directly, past the disabled button, so the payout itself must remember
    // that it was taken: once right away and once after an offer pass has run.
    ads->ShowAdOnClick("rewardedVideoOffline");
    Step(5);
    ads->ShowAdOnClick("rewardedVideoOffline");
    EXPECT_DOUBLE_EQ(record.CookieCount, 1500);
    EXPECT_DOUBLE_EQ(record.CookieDoughCount, 15);
    EXPECT_FALSE(ads->OfflineDoubleButton->interactable) << "the offer pass keeps it taken";
    EXPECT_EQ(PowerUpsUsed(), 0);
}

TEST_F(AdManagerTest, AnyOtherKeyChangesNothing) {
    StartGameAndFinishStartUp();
    SaveData& record = SaveData::current();
    // With a credit waiting, a key wrongly taken for the offline one would show up as 500 extra
    // cookies.
    record.LastOfflineCookie = 1000;
    // A prefix of both real keys, so the key has to match in full.
    ads->ShowAdOnClick("rewardedVideo");
    ads->ShowAdOnClick("");
    EXPECT_EQ(record.CookieCount, 0);
    EXPECT_EQ(record.PowerUp, NoBonus);
    EXPECT_EQ(PowerUpsUsed(), 0);
}

}  // namespace
}  // namespace bakehouse
