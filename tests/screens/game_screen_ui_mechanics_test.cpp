/*
 * Plays the main screen against scripted random draws and a stepped clock, and checks what taps,
 * level checks and timed passes do to the save record and the scene. The first fixture builds a
 * small scene, registers the prefabs that taps and level-ups spawn and fills the record with
 * default arrays. A tap queues its draws before it calls the mechanics, while animations and
 * production move only when the clock is stepped. The second fixture adds a finished start-up, so
 * that each tenth of a second runs one production pass.
 */
#include "screens/game_screen_ui_mechanics.hpp"

#include <gtest/gtest.h>

#include "economy/power_up.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/statistic_element_controller.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/fake_clocks.hpp"
#include "support/record_tables.hpp"

namespace bakehouse {
namespace {

using testing::Mixer;
using testing::Producer;
using testing::Statistic;
using testing::Upgrade;

std::unique_ptr<engine::GameObject> MakeFloatingText() {
    auto text = std::make_unique<engine::GameObject>("PlusCookie");
    text->AddComponent<engine::Text>();
    return text;
}

std::unique_ptr<engine::GameObject> MakeStar() {
    auto star = std::make_unique<engine::GameObject>("StarLevelUpImage");
    star->AddComponent<engine::Image>();
    star->AddChild("Caption").AddComponent<engine::Text>().text = "Level up!";
    star->AddChild("Level").AddComponent<engine::Text>();
    return star;
}

std::unique_ptr<engine::GameObject> MakeFallingCookie() {
    auto cookie = std::make_unique<engine::GameObject>("FallingCookie");
    cookie->AddComponent<engine::Image>();
    return cookie;
}

class MainScreenTest : public testing::FakeClockScene {
protected:
    std::shared_ptr<engine::ScriptedRandom> draws = std::make_shared<engine::ScriptedRandom>();
    GameScreenUIMechanics* mechanics = nullptr;
    engine::AudioSource* chime = nullptr;
    engine::AudioSource* levelUpSound = nullptr;
    engine::GameObject* bigCookie = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        engine::Random::UseSource(draws);
        engine::GameObject& canvas = scene->AddRoot("GameCanvas");
        canvas.transform.Stretch();
        bigCookie = &canvas.AddChild("MakeCookieButton");
        bigCookie->transform.localPosition = {0, 30, 0};
        scene->AddRoot("BGCanvasImageMiddle").transform.Stretch();
        levelUpSound = &scene->AddRoot("LevelUp").AddComponent<engine::AudioSource>();
        scene->RegisterPrefab("Prefab/PlusCookie", MakeFloatingText);
        scene->RegisterPrefab("Prefab/StarLevelUpImage", MakeStar);
        scene->RegisterPrefab("Prefab/MakeCookieButtonImage", MakeFallingCookie);
        engine::GameObject& logic = scene->AddRoot("GameScreen");
        mechanics = &logic.AddComponent<GameScreenUIMechanics>();
        chime = &logic.AddComponent<engine::AudioSource>();
        mechanics->ButtonChime = chime;
        mechanics->camera = &scene->AddRoot("Main Camera").AddComponent<engine::Camera>();

        SaveData& game = record();
        game.shopElements = ShopElementController::InitializeDefaultArrayStatic();
        game.upgradeElements = UpgradeElementController::InitializeDefaultArrayStatic();
        game.managerElements = ManagerElementController::InitializeDefaultArrayStatic();
        game.statisticElements = StatisticElementController::InitializeDefaultArray();
        game.PowerUp = NoBonus;
        game.eventsAssigned = std::vector<int>{0, 1, 2};
        std::vector<EventElementPtr> events;
        for (int id = 0; id < 7; ++id) events.push_back(std::make_shared<EventElement>(id, "", "", 50, false, "", 1));
        game.eventElements = events;
    }

    SaveData& record() { return SaveData::current(); }
    double Event(std::size_t id) { return record().eventElements->at(id)->EventProgress; }
    // Steps the clock as a frame loop would, so that every routine meets its 0.01 s waits.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest step before the cast truncates: 0.29 x 100 can land
        // just under 29 and would otherwise lose a step.
        for (int step = 0; step < static_cast<int>(seconds * 100 + 0.5); ++step) Step(0.01);
    }
    // A tap whose draws are: lucky roll, rain chance, rain position, jiggle x, jiggle y.
    void Tap(int luckyRoll = 0, int rainChance = 99, int rainX = 0, int dx = 0, int dy = 0) {
        // All five are pushed on every tap, because the rain position is drawn even when no cookie
        // falls; leaving it out would shift the jiggle draws by one.
        for (int draw : {luckyRoll, rainChance, rainX, dx, dy}) draws->Push(draw);
        mechanics->MakeCookieOnClick();
    }
    std::vector<engine::GameObject*> Children(const char* parent) {
        std::vector<engine::GameObject*> found;
        for (const auto& child : scene->Find(parent)->children()) found.push_back(child.get());
        return found;
    }
};

TEST_F(MainScreenTest, ANewGameTapBakesTwoOfEachAndEarnsFourExperience) {
    scene->Begin();
    Tap();
    EXPECT_EQ(record().CookieCount, 2);
    EXPECT_EQ(record().CookieDoughCount, 2);
    EXPECT_EQ(record().LevelExp, 4);
    EXPECT_EQ(chime->playCount(), 1);
    EXPECT_EQ(Statistic(0), 1);
    EXPECT_EQ(Statistic(1), 2);
    EXPECT_EQ(Statistic(2), 2);
    EXPECT_EQ(Statistic(4), 2);
    EXPECT_EQ(Statistic(5), 2);
    EXPECT_EQ(Event(0), 1);
}

// Without a bonus, the cookie column fits Level + max(finger, 1) x 4^(finger / 25) x (1 + 0.002 x
// chips), with whole-number division, and the dough column the same with the chip level. Finger 25
// at level 1 gives 1 + 25 x 4 = 101. In the prestige case 500 chips double the upgrade part, so
// cookies are 3 + 1 x 2 = 5 and dough is 3 + 50 x 16 x 2 = 1603. At finger 400 the factor would be
// 4^16 = 4294967296 and stops at 2147483647.
TEST_F(MainScreenTest, TheTapYieldFollowsLevelUpgradesPrestigeAndBonus) {
    struct Case {
        const char* what;
        double level, finger, chip, chips;
        int powerUp;
        double cookies, dough, madeStatistic, experience;
    };
    // Experience follows the upgrade levels and not the yield: finger 24 gives 2 x 24 + 2 = 50 and
    // finger 25 gives 52, although the cookies jump from 25 to 101.
    const Case cases[] = {
        {"click bonus credits twice, counts once", 1, 0, 0, 0, ClickBonus, 4, 4, 2, 4},
        {"experience bonus", 1, 0, 0, 0, ExperienceBonus, 2, 2, 2, 8},
        {"production bonus leaves the tap alone", 1, 0, 0, 0, ProductionBonus, 2, 2, 2, 4},
        {"the level is added", 12, 0, 0, 0, NoBonus, 13, 13, 13, 4},
        {"finger at 24", 1, 24, 0, 0, NoBonus, 25, 2, 25, 50},
        {"finger at 25 quadruples", 1, 25, 0, 0, NoBonus, 101, 2, 101, 52},
        {"chip market with prestige", 3, 0, 50, 500, NoBonus, 5, 3 + 50 * 16 * 2, 5, 102},
        {"finger factor saturates", 1, 400, 0, 0, NoBonus, 1 + 400.0 * 2147483647, 2, 1 + 400.0 * 2147483647, 802},
    };
    scene->Begin();
    for (const Case& c : cases) {
        // The balances are zeroed so that each case measures a single tap. Statistic 4 isn't, yet
        // it has to match as well: it falls from 101 to 5 between two cases, so it holds the
        // latest tap's yield and no running total.
        record().CookieCount = record().CookieDoughCount = record().LevelExp = 0;
        record().statisticElements->at(1)->StatisticProgress = 0;
        record().Level = c.level;
        Upgrade(0).Level = c.finger;
        Upgrade(1).Level = c.chip;
        record().prestigeChips = c.chips;
        record().PowerUp = c.powerUp;
        Tap();
        EXPECT_EQ(record().CookieCount, c.cookies) << c.what;
        EXPECT_EQ(record().CookieDoughCount, c.dough) << c.what;
        EXPECT_EQ(Statistic(1), c.madeStatistic) << c.what;
        EXPECT_EQ(Statistic(4), c.madeStatistic) << c.what;
        EXPECT_EQ(record().LevelExp, c.experience) << c.what;
    }
}

// Level 1 needs 1.1^2 x 100 = 121 experience at 4 a tap: 30 taps give 120 and the next one 124.
// The surplus of 3 is dropped, so experience restarts at 0.
TEST_F(MainScreenTest, TheFirstLevelUpComesAtTheThirtyFirstTap) {
    scene->Begin();
    for (int tap = 1; tap <= 30; ++tap) {
        Tap();
        mechanics->UpdateLevel();
    }
    EXPECT_EQ(record().Level, 1);
    EXPECT_EQ(levelUpSound->playCount(), 0);
    Tap();
    mechanics->UpdateLevel();
    EXPECT_EQ(record().Level, 2);
    EXPECT_EQ(record().LevelExp, 0);
    EXPECT_EQ(levelUpSound->playCount(), 1);
    engine::GameObject* star = scene->Find("StarLevelUpImage");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->parent(), scene->Find("GameCanvas"));
    EXPECT_EQ(star->FindChild("Level")->GetComponent<engine::Text>()->text, "2");
    EXPECT_EQ(star->FindChild("Caption")->GetComponent<engine::Text>()->text, "Level up!");
}

TEST_F(MainScreenTest, FarMoreExperienceStillGivesOneLevelPerCheck) {
    scene->Begin();
    record().LevelExp = 1e9;
    mechanics->UpdateLevel();
    EXPECT_EQ(record().Level, 2);
    EXPECT_EQ(record().LevelExp, 0);
    mechanics->UpdateLevel();
    EXPECT_EQ(record().Level, 2);
}

TEST_F(MainScreenTest, BeforeStartUpAPassOnlyAddsPlayTime) {
    Producer(0).Level = 1;
    record().CookieDoughCount = 10;
    scene->Begin();
    Step(0.1);
    // Begin runs one pass at once and the step a second one, hence 0.2 already; the third pass
    // makes the sum 0.30000000000000004, which is what adding 0.1 three times gives in doubles.
    EXPECT_DOUBLE_EQ(record().playTimeLocal, 0.2);
    EXPECT_EQ(record().CookieCount, 0);
    ApplicationStart::isApplicationStarted = true;
    Step(0.1);
    EXPECT_DOUBLE_EQ(record().playTimeLocal, 0.30000000000000004);
    EXPECT_DOUBLE_EQ(record().CookieCount, 0.2);
}

class ProductionTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        ApplicationStart::isApplicationStarted = true;
        scene->Begin();  // the first pass runs at once, with nothing bought
    }
    void Pass() { Step(0.1); }
};

TEST_F(ProductionTest, OneHomebakedAndOneHandsMakeTwoPerSecond) {
    Producer(0).Level = 1;
    Mixer(0).Level = 1;
    record().CookieDoughCount = 10;
    Pass();
    EXPECT_EQ(record().CookiePerSecond, 2);
    EXPECT_EQ(record().CookieDoughPerSecond, 2);
    EXPECT_DOUBLE_EQ(record().CookieCount, 0.2);
    EXPECT_DOUBLE_EQ(record().CookieDoughCount, 10 - 0.2 + 0.2);
    EXPECT_DOUBLE_EQ(Statistic(1), 0.2);
    EXPECT_DOUBLE_EQ(Statistic(2), 0.2);
    EXPECT_DOUBLE_EQ(Statistic(3), 0.2);
    EXPECT_DOUBLE_EQ(Event(1), 0.2);
    EXPECT_DOUBLE_EQ(Event(2), 0.2);
}

// The rate doubles for every 25 units: 25 gives 25 x 6 x 2 x 2 = 600 and 50 gives 2400. At 775 the
// factor would be 2^31 and stops at 2147483647; 10 chips add 2 percent.
TEST_F(ProductionTest, MilestonesDoubleTheRate) {
    struct Case {
        double level, chips, rate;
    };
    // "Friend" makes 6 per unit and second.
    for (const Case c : {Case{24, 0, 24 * 6 * 2}, Case{25, 0, 25 * 6 * 2 * 2}, Case{50, 0, 50 * 6 * 2 * 4},
                         Case{775, 0, 775 * 6 * 2 * 2147483647.0}, Case{25, 10, 1.02 * (25 * 6 * 2 * 2)}}) {
        Producer(1).Level = c.level;
        record().prestigeChips = c.chips;
        record().CookieDoughCount = 1e300;
        Pass();
        EXPECT_DOUBLE_EQ(record().CookiePerSecond, c.rate) << c.level;
    }
}

// Five units would need 5 x 2 x 0.1 = 1 dough a pass. None is there, so the rate shown is 0 and
// not the nominal 10, and what remains is the mixer's 0.2.
TEST_F(ProductionTest, WithoutDoughNoProducerBakesButMixersRun) {
    Producer(0).Level = 5;
    Mixer(0).Level = 1;
    Pass();
    EXPECT_EQ(record().CookiePerSecond, 0);
    EXPECT_EQ(record().CookieCount, 0);
    EXPECT_EQ(Statistic(1), 0);
    EXPECT_DOUBLE_EQ(record().CookieDoughCount, 0.2);
}

// Producers are served in order and each bakes in full or not at all. From 7 dough the first takes
// 0.2, the second needs 12 and is passed over, and the third takes 6.6 of the remaining 6.8, which
// leaves 0.2.
TEST_F(ProductionTest, AProducerTheDoughCannotCoverIsSkippedAndLaterOnesBake) {
    Producer(0).Level = 1;   // 0.2 a pass
    Producer(1).Level = 10;  // 12 a pass
    Producer(2).Level = 1;   // 6.6 a pass
    record().CookieDoughCount = 7;
    Pass();
    EXPECT_DOUBLE_EQ(record().CookiePerSecond, 2 + 66);
    EXPECT_DOUBLE_EQ(record().CookieCount, 6.8);
    EXPECT_NEAR(record().CookieDoughCount, 0.2, 1e-12);
}

TEST_F(ProductionTest, BonusesDoubleWhatIsCreditedButNotWhatIsCounted) {
    Producer(0).Level = 1;
    Mixer(0).Level = 1;
    record().CookieDoughCount = 10;
    record().PowerUp = ProductionBonus;
    Pass();
    EXPECT_EQ(record().CookiePerSecond, 4);
    EXPECT_DOUBLE_EQ(record().CookieCount, 0.4);
    // Only the cookies double: the producer still uses 0.2 dough, which the mixer replaces.
    EXPECT_DOUBLE_EQ(record().CookieDoughCount, 10.0);
    EXPECT_DOUBLE_EQ(Statistic(1), 0.2);
    EXPECT_DOUBLE_EQ(Statistic(3), 0.2);
    EXPECT_EQ(record().CookieDoughPerSecond, 2);

    record().PowerUp = DoughBonus;
    Pass();
    EXPECT_EQ(record().CookiePerSecond, 2);
    EXPECT_EQ(record().CookieDoughPerSecond, 4);
    EXPECT_DOUBLE_EQ(record().CookieDoughCount, 10.0 - 0.2 + 0.4);
    // Two passes of 0.2 are counted, although the second one credited 0.4.
    EXPECT_DOUBLE_EQ(Statistic(2), 0.4);
}

// One roll and its expected display. The text shows the whole gain, while extra is the part above
// the ordinary 2, so +8 goes with 6.
struct LuckyCase {
    const char* what;
    int roll;
    double accuracy, precision, timedBake, luckyBake;
    engine::Color color;
    int fontSize;
    const char* text;
    double extra;
};

TEST_F(MainScreenTest, ALuckyTapShowsAndCreditsMore) {
    const engine::Color orange{1, 0.5f, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1}, white{1, 1, 1, 1};
    // The last digit of the roll is cut off: 919 counts as 91 and stays white, where rounding
    // would make it yellow. Without upgrades 92 is yellow and 99 orange. Yellow doubles the tap's
    // 2 and orange quadruples it; one level of Timed bake or Lucky bake doubles its colour's gain
    // once more.
    const LuckyCase cases[] = {
        {"m 99 is orange", 990, 0, 0, 0, 0, orange, 34, "+8", 6},
        {"m 91 is white", 919, 0, 0, 0, 0, white, 10, "+2", 0},
        {"Accuracy 5 makes m 91 yellow", 910, 5, 0, 0, 0, yellow, 20, "+4", 2},
        {"m 92 is yellow", 920, 0, 0, 0, 0, yellow, 20, "+4", 2},
        {"Timed bake adds to yellow", 980, 0, 0, 1, 0, yellow, 20, "+8", 6},
        {"Precision 100 makes m 98 orange", 980, 0, 100, 0, 0, orange, 34, "+8", 6},
        {"Lucky bake adds to orange", 999, 0, 0, 0, 1, orange, 34, "+16", 14},
    };
    scene->Begin();
    for (const LuckyCase& c : cases) {
        record().CookieCount = 0;
        Upgrade(2).Level = c.accuracy;
        Upgrade(3).Level = c.precision;
        Upgrade(4).Level = c.timedBake;
        Upgrade(5).Level = c.luckyBake;
        Tap(c.roll);
        // The clock stands still between cases, so earlier texts are still there and the newest is
        // the last child.
        const engine::Text& text = *bigCookie->children().back()->GetComponent<engine::Text>();
        EXPECT_EQ(text.color, c.color) << c.what;
        EXPECT_EQ(text.fontSize, c.fontSize) << c.what;
        EXPECT_EQ(text.text, c.text) << c.what;
        EXPECT_EQ(record().CookieCount, 2 + c.extra) << c.what;
    }
    EXPECT_EQ(Statistic(1), 2.0 * std::size(cases)) << "lucky cookies count for no statistic";
}

// The first step happens within the tap, so the text is already at 21. It then climbs 1 a step: 49
// steps reach 70, 99 reach 120, and the step after that removes it.
TEST_F(MainScreenTest, AFloatingTextRisesFromThePointerForAHundredStepsThenGoes) {
    scene->Begin();
    scene->input().Move(engine::PointerInput::Mouse, {300, 500});
    Tap();
    ASSERT_EQ(bigCookie->children().size(), 1u);
    const engine::Ref<engine::GameObject> text = bigCookie->children().front().get();
    EXPECT_EQ(text->position(), (engine::Vec3{30, 21, 0.3f}));
    Run(0.49);
    EXPECT_EQ(text->position(), (engine::Vec3{30, 70, 0.3f}));
    Run(0.5);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->position(), (engine::Vec3{30, 120, 0.3f}));
    EXPECT_TRUE(text->activeSelf());
    Run(0.01);
    EXPECT_FALSE(text);
}

TEST_F(MainScreenTest, TheCookieJigglesForOneStep) {
    scene->Begin();
    Tap(0, 99, 0, -5, 4);
    EXPECT_EQ(bigCookie->position(), (engine::Vec3{-5, 34, 0}));
    Run(0.01);
    EXPECT_EQ(bigCookie->position(), (engine::Vec3{0, 30, 0}));
}

// A draw of 29 drops a cookie and 30 doesn't. It falls and turns by 5 a step: 266 - 50 x 5 = 16,
// and 56 steps later 16 - 280 = -264. Those are 106 steps; the 107th removes it.
TEST_F(MainScreenTest, ACookieFallsInTwentyNineOfNinetyNineTapsAndGoesAfter107Steps) {
    scene->Begin();
    Tap(0, 30, 50);
    EXPECT_TRUE(Children("BGCanvasImageMiddle").empty());

    Tap(0, 29, 100);
    ASSERT_EQ(Children("BGCanvasImageMiddle").size(), 1u);
    const engine::Ref<engine::GameObject> cookie = Children("BGCanvasImageMiddle").front();
    EXPECT_EQ(cookie->position(), (engine::Vec3{100, 266, 0}));
    EXPECT_EQ(cookie->transform.localEulerAngles.z, 266);
    Run(0.5);
    EXPECT_EQ(cookie->position(), (engine::Vec3{100, 16, 0}));
    EXPECT_EQ(cookie->transform.localEulerAngles.z, 16);
    Run(0.56);
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->position(), (engine::Vec3{100, -264, 0}));
    Run(0.01);
    EXPECT_FALSE(cookie);
}

// The spin takes 90 steps of 4 degrees, and at 360 the angle reads 0 again. Fifty steps later the
// star drops to y 135, then moves by (-3, 5, 10) and loses 0.05 of its scale a step: 18 steps give
// (-54, 225, 180) and 1 - 0.9 = 0.1. The next step destroys it.
TEST_F(MainScreenTest, TheLevelUpStarSpinsPausesShrinksAndGoes) {
    scene->Begin();
    record().LevelExp = 121.00000000000001;
    mechanics->UpdateLevel();
    const engine::Ref<engine::GameObject> star = scene->Find("StarLevelUpImage");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->position(), (engine::Vec3{0, 150, 0}));
    EXPECT_EQ(star->transform.localEulerAngles.z, 0);
    Run(0.01);
    EXPECT_EQ(star->transform.localEulerAngles.z, 4);
    Run(0.88);
    EXPECT_EQ(star->transform.localEulerAngles.z, 356);
    Run(0.01);
    EXPECT_EQ(star->transform.localEulerAngles.z, 0);
    Run(0.49);
    EXPECT_EQ(star->transform.localScale, (engine::Vec3{1, 1, 1}));
    Run(0.01);
    EXPECT_EQ(star->position(), (engine::Vec3{0, 135, 0}));
    EXPECT_EQ(star->transform.localScale, (engine::Vec3{1, 1, 1}));
    Run(0.18);
    EXPECT_EQ(star->position(), (engine::Vec3{-54, 225, 180}));
    EXPECT_FLOAT_EQ(star->transform.localScale.x, 0.1f);
    Run(0.01);
    EXPECT_FALSE(star);
}

TEST_F(MainScreenTest, QuickTapsEachGetTheirOwnTextAndTheCookieEndsAtRest) {
    scene->Begin();
    for (int tap = 0; tap < 5; ++tap) {
        Tap(0, 99, 0, 3, -2);
        // Half a jiggle step, so each tap lands while the previous offset is still applied. If
        // those offsets piled up, five would leave the cookie at (15, 20) instead of at rest.
        Step(0.005);
    }
    EXPECT_EQ(bigCookie->children().size(), 5u);
    Run(1.0);
    EXPECT_TRUE(bigCookie->children().empty());
    EXPECT_EQ(bigCookie->position(), (engine::Vec3{0, 30, 0}));
}

}  // namespace
}  // namespace bakehouse
