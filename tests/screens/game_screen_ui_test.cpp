/*
 * Drives the main screen's display with a hand-moved clock and reads back its texts, level bar,
 * notification dot and tip line. Two independent routines are at work: the refresh waits for the
 * start-up flag and then copies the save record and the notification flags to the widgets, while
 * the tips run from the moment the scene begins. The clock moves only through Advance, so a test
 * typically sets the record or flags, advances and then reads the widgets.
 */
#include "screens/game_screen_ui.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "screens/game_screen_ui_mechanics.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/event_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// The main screen's widgets in a bare scene, with the tip draws scripted.
struct GameScreenFixture : ::testing::Test {
    // Members are built in the order declared, so the clock comes before the scene that uses it
    // and the canvas before its component.
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    std::shared_ptr<engine::ScriptedRandom> draws = std::make_shared<engine::ScriptedRandom>();
    engine::GameObject& canvas = scene.AddRoot("GameCanvas");
    GameScreenUI& screen = canvas.AddComponent<GameScreenUI>();
    engine::Image* dot = nullptr;

    GameScreenFixture() {
        engine::ResetProcessState();
        engine::Random::UseSource(draws);
        scene.RegisterClip({"ScrollableTips", 1.0, {}});
        const auto text = [this](const char* name) -> engine::Text* {
            return &canvas.AddChild(name).AddComponent<engine::Text>();
        };
        screen.CookieText = text("CookieText");
        screen.CookieDoughText = text("CookieDoughText");
        screen.CookiePerSecondText = text("CookiePerSecondText");
        screen.CookieDoughPerSecondText = text("CookieDoughPerSecondText");
        screen.LevelText = text("LevelText");
        screen.tipsText = text("TipsText");
        // The animator sits on the tip text's own object, so that text has to be added first.
        screen.scrollAnimation = &canvas.FindChild("TipsText")->AddComponent<engine::Animator>();
        screen.LevelUpSlider = &canvas.AddChild("LevelUpSlider").AddComponent<engine::Slider>();
        dot = &canvas.AddChild("NotificationDot").AddComponent<engine::Image>();
        dot->enabled = false;
        screen.Notifications.emplace_back(dot);
        screen.gameScreenUIMechanics = &scene.AddRoot("UIMechanicsObject").AddComponent<GameScreenUIMechanics>();
    }
    // Keeps this queue from feeding whatever runs next in the process.
    ~GameScreenFixture() override { engine::Random::UseSource(nullptr); }

    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
    // Loads the scene and lets start-up finish, so the refresh is running.
    void StartGame() {
        // Begin draws the first tip at once, so one draw has to be queued. The single second lets
        // the start-up poll see the flag and stays short of the ten at which another tip would be
        // drawn.
        draws->Push(0);
        scene.Begin();
        ApplicationStart::isApplicationStarted = true;
        Advance(1);
    }
};

TEST_F(GameScreenFixture, TheRefreshWaitsForTheGameToStart) {
    SaveData::current().CookieCount = 1234;
    draws->Push(0);
    scene.Begin();
    screen.CookieText->text = "as built";
    Advance(0.5);
    EXPECT_EQ(screen.CookieText->text, "as built");
    ApplicationStart::isApplicationStarted = true;
    Advance(0.5);  // the wait polls once a second
    EXPECT_EQ(screen.CookieText->text, "1234");
}

TEST_F(GameScreenFixture, ShowsTotalsRatesAndTheLevel) {
    SaveData& record = SaveData::current();
    record.CookieCount = 56;
    record.CookieDoughCount = 789;
    record.Level = 12;
    StartGame();
    EXPECT_EQ(screen.CookieText->text, "56");
    EXPECT_EQ(screen.CookieDoughText->text, "789");
    EXPECT_EQ(screen.CookiePerSecondText->text, "(0/s)");  // no bakers yet
    EXPECT_EQ(screen.LevelText->text, "Lv. 12");

    record.CookieCount = 1234567;
    Advance(0.1);
    // The digits are cut, not rounded: 1234567 would round to 1.235M.
    EXPECT_EQ(screen.CookieText->text, "1.234M");
    screen.SetCookieDoughPerSecond(2500000);
    EXPECT_EQ(screen.CookieDoughPerSecondText->text, "(2.500M/s)");
}

TEST_F(GameScreenFixture, TheBarShowsExperienceAgainstWhatTheLevelNeeds) {
    SaveData& record = SaveData::current();
    record.Level = 3;
    // At level 3 that is 146.41, and a quarter of it stays well below the next level-up while
    // giving a bar value of 0.25.
    const double needed = 1.1 * 1.1 * 1.1 * 1.1 * 100;  // 1.1^(Level + 1) x 100
    record.LevelExp = needed / 4;
    StartGame();
    EXPECT_FLOAT_EQ(screen.LevelUpSlider->value(), 0.25f);
}

TEST_F(GameScreenFixture, TheDotFollowsBothNotificationFlags) {
    StartGame();
    struct Case {
        bool achievement;
        bool daily;
        bool shown;
    };
    // The dot is the OR of the two flags. The cases with both off follow lit ones, so a dot that
    // was never switched off again would fail.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true},
                          Case{true, true, true}, Case{false, false, false}}) {
        AchievementScreenUI::isNotifying = c.achievement;
        EventScreenUI::isDailyScreenNotifying = c.daily;
        Advance(0.1);
        EXPECT_EQ(dot->enabled, c.shown) << "achievement " << c.achievement << ", daily " << c.daily;
    }
}

// Draw 5 picks the first tip and 6 the second, and the empty queue at the end shows that both were
// used. The start-up flag is never set here.
TEST_F(GameScreenFixture, ANewTipEveryTenSecondsEvenBeforeTheGameStarts) {
    draws->Push(5);
    draws->Push(6);
    scene.Begin();
    EXPECT_EQ(screen.tipsText->text, "Happy baking!");
    EXPECT_EQ(screen.scrollAnimation->lastPlayed(), "ScrollableTips");
    Advance(9.9);
    EXPECT_EQ(screen.tipsText->text, "Happy baking!");
    Advance(0.1);
    EXPECT_EQ(screen.tipsText->text, "Did you claim your login streak today?");
    EXPECT_EQ(draws->remaining(), 0u);
}

}  // namespace
}  // namespace bakehouse
