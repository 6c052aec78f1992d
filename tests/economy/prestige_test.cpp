/*
 * Drives the prestige screen through its canvas toggle and button press and reads the results from
 * the widgets and the save record. Lifetime cookies, kept in entry 1 of the statistic table,
 * decide how many chips a prestige would bring the player to. Opening the screen, or stepping the
 * scene while it is open, refreshes the widgets, so tests change the record first and refresh
 * next. The button's label doubles as the state of the question: one press turns "Prestige!" into
 * "Are you sure?", and the next carries the prestige out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "economy/prestige_screen_ui.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/statistic_element_controller.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// Lifetime cookies worth one chip. Chips grow with the square root, so 4 times this is worth 2
// chips and 400 times this is worth 20.
constexpr double FirstChip = 111111111111.0;

struct PrestigeTest : testing::FakeClockScene {
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(1'700'000'000);
    PrestigeScreenUI* prestige = nullptr;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        engine::Time::UseWallClock(wall);
        engine::GameObject& root = scene->AddRoot("PrestigeCanvas");
        prestige = &root.AddComponent<PrestigeScreenUI>();
        prestige->screenCanvas = &root.AddComponent<engine::Canvas>();
        prestige->screenCanvas->enabled = false;
        engine::GameObject& buttonObject = root.AddChild("PrestigeButton");
        button = &buttonObject.AddComponent<engine::Button>();
        label = &buttonObject.AddChild("PrestigeButtonText").AddComponent<engine::Text>();
        label->text = "Prestige!";
        // Pointers to members let one loop fill the five text fields, each with its own child
        // object.
        for (auto field : {&PrestigeScreenUI::CookiesMade, &PrestigeScreenUI::CurrentChips, &PrestigeScreenUI::ChipsAfter,
                           &PrestigeScreenUI::CurrentMultiplier, &PrestigeScreenUI::NextMultiplier})
            prestige->*field = &root.AddChild("Text").AddComponent<engine::Text>();
        // SetLifetimeCookies dereferences this table, so it has to exist before a test body runs.
        SaveData::current().statisticElements = StatisticElementController::InitializeDefaultArray();
        scene->Begin();
    }
    static void SetLifetimeCookies(double cookies) {
        (*SaveData::current().statisticElements)[1]->StatisticProgress = cookies;
    }
};

TEST_F(PrestigeTest, TheButtonIsPressableOnlyWhenTheRoundedChipsWouldRise) {
    struct Case {
        double chipsAfter;
        double chipsHeld;
        bool pressable;
    };
    // Halves go to the even number: 2.5 rounds to 2, no gain over 2 held, while 3.5 rounds to 4
    // and beats 3. Less than a half is dropped, so 0.4 counts as 0 and 3.4 as 3.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0.4, 0, false}, Case{2.5, 2, false},
                          Case{3.5, 2, true}, Case{3.5, 3, true}, Case{3.4, 3, false}}) {
        SaveData::current().prestigeChips = c.chipsHeld;
        // Squaring undoes the screen's square root: 2.5 chips come from 6.25 x FirstChip.
        SetLifetimeCookies(c.chipsAfter * c.chipsAfter * FirstChip);
        prestige->ToggleCanvas();
        EXPECT_EQ(button->interactable, c.pressable) << c.chipsAfter << " after, " << c.chipsHeld << " held";
        // Closing here makes the next case's toggle an opening one, which refreshes the button.
        prestige->ToggleCanvas();
    }
}

TEST_F(PrestigeTest, TheScreenShowsTheLifetimeCookiesChipsAndBonusesInPerCent) {
    SaveData::current().prestigeChips = 10;
    SetLifetimeCookies(400 * FirstChip);  // worth 20 chips
    prestige->ToggleCanvas();
    // 400 x 111111111111 is about 44.444e12. The bonuses further down are 0.2 % a chip, so 10 and
    // 20 chips read 2% and 4%.
    EXPECT_EQ(prestige->CookiesMade->text, "44.444T");
    EXPECT_EQ(prestige->CurrentChips->text, "10");
    EXPECT_EQ(prestige->ChipsAfter->text, "20");
    EXPECT_EQ(prestige->CurrentMultiplier->text, "2%");
    EXPECT_EQ(prestige->NextMultiplier->text, "4%");

    SetLifetimeCookies(900 * FirstChip);
    Step(0.1);
    EXPECT_EQ(prestige->ChipsAfter->text, "30");
    prestige->ToggleCanvas();
    // This total is worth 40 chips, so a text that stays at 30 proves that no refresh ran.
    SetLifetimeCookies(1600 * FirstChip);
    Step(0.1);
    EXPECT_EQ(prestige->ChipsAfter->text, "30") << "a closed screen is not refreshed";
}

// A chip is worth 0.2 %, so the bonuses keep their fraction.
TEST_F(PrestigeTest, BonusesInPerCentKeepTheirFraction) {
    struct Case {
        double chips;
        const char* shown;
    };
    // 7 x 0.2 has to read 1.4 with no rounding digits behind it, and 1e9 chips make 200 million
    // per cent, which takes the short form.
    const Case cases[] = {{0, "0%"}, {1, "0.2%"}, {3, "0.6%"}, {7, "1.4%"}, {1.9, "0.38%"}, {50, "10%"},
                          {1e9, "200.000M%"}};
    prestige->ToggleCanvas();
    for (const Case& c : cases) {
        SaveData::current().prestigeChips = c.chips;
        Step(0.1);
        EXPECT_EQ(prestige->CurrentMultiplier->text, c.shown) << c.chips;
    }
}

TEST_F(PrestigeTest, TheFirstPressOnlyAsksAndReopeningForgetsTheQuestion) {
    SaveData& record = SaveData::current();
    record.CookieCount = 1234;
    SetLifetimeCookies(FirstChip);
    prestige->ToggleCanvas();
    prestige->OnClick_Prestige();
    EXPECT_EQ(label->text, "Are you sure?");
    EXPECT_DOUBLE_EQ(record.CookieCount, 1234);
    EXPECT_DOUBLE_EQ(record.prestigeChips, 0);

    // Closing and opening puts the first label back, so the next press counts as a first one and
    // only asks.
    prestige->ToggleCanvas();
    prestige->ToggleCanvas();
    EXPECT_EQ(label->text, "Prestige!");
    prestige->OnClick_Prestige();
    EXPECT_EQ(label->text, "Are you sure?");
    EXPECT_DOUBLE_EQ(record.prestigeChips, 0);
}

TEST_F(PrestigeTest, PrestigingStartsTheEconomyOverAndKeepsWhatLasts) {
    SaveData& record = SaveData::current();
    // This balance would itself be worth 2 chips (5e11 / FirstChip is 4.5, and its root 2.12), so
    // the 1 chip expected below shows that lifetime cookies count, not the cookies in hand.
    record.CookieCount = 5e11;
    record.CookieDoughCount = 300;
    record.CookiePerSecond = 40;
    record.CookieDoughPerSecond = 3;
    record.Level = 17;
    record.LevelExp = 55;
    record.StockPrice = 77;
    record.CookieSpent = 12;
    record.CookieSpentInCookieMarket = 900;
    record.NumberOfShare = 10;
    record.ShopMultiplier = "x100";
    record.shopElements = ShopElementController::InitializeDefaultArrayStatic();
    (*record.shopElements)[3]->Level = 40;
    (*record.shopElements)[3]->Price = 999;
    record.upgradeElements = UpgradeElementController::InitializeDefaultArrayStatic();
    (*record.upgradeElements)[0]->Level = 5;
    record.managerElements = ManagerElementController::InitializeDefaultArrayStatic();
    (*record.managerElements)[1]->Level = 2;
    record.LastSavedTime = 1000;
    record.PowerUp = 2;
    record.LoginStreak = 4;
    record.volume = 1;
    record.playTimeLocal = 321;
    record.eventsAssigned = std::vector<int>{6, 6, 6};
    SetLifetimeCookies(FirstChip);

    prestige->ToggleCanvas();
    ASSERT_TRUE(button->interactable);
    prestige->OnClick_Prestige();
    prestige->OnClick_Prestige();

    EXPECT_EQ(label->text, "Prestige!");
    EXPECT_DOUBLE_EQ(record.prestigeChips, 1);
    EXPECT_DOUBLE_EQ(PrestigeScreenUI::GetMultiplier(), 1.002);
    EXPECT_EQ(record.CookieCount, 0);
    EXPECT_EQ(record.CookieDoughCount, 0);
    EXPECT_EQ(record.CookiePerSecond, 0);
    EXPECT_EQ(record.CookieDoughPerSecond, 0);
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.LevelExp, 0);
    EXPECT_EQ(record.StockPrice, 5);
    EXPECT_EQ(record.CookieSpent, 0);
    EXPECT_EQ(record.CookieSpentInCookieMarket, 0);
    EXPECT_EQ(record.NumberOfShare, 0);
    EXPECT_EQ(record.ShopMultiplier, "x1");
    // The braced list compiles only while the three tables share one type. The first star follows
    // the pointer and the second opens the table field.
    for (const auto* table : {&record.shopElements, &record.upgradeElements, &record.managerElements})
        for (const ShopElementPtr& entry : **table) {
            EXPECT_EQ(entry->Level, 0);
            EXPECT_EQ(entry->Price, 0);
        }
    EXPECT_EQ(record.LastSavedTime, 1'700'000'000);
    // The objectives are replaced too; the test asks only that they differ from the old ones.
    EXPECT_NE(record.eventsAssigned, (std::vector<int>{6, 6, 6}));
    // Lifetime cookies survive, so the next prestige has to beat the chips already held: right
    // after this one it is 1 against 1, and the button is grey.
    EXPECT_DOUBLE_EQ((*record.statisticElements)[1]->StatisticProgress, FirstChip);
    EXPECT_EQ(record.PowerUp, 2);
    EXPECT_EQ(record.LoginStreak, 4);
    EXPECT_EQ(record.volume, 1);
    EXPECT_EQ(record.playTimeLocal, 321);

    Step(0.1);
    EXPECT_FALSE(button->interactable) << "a second prestige waits for more lifetime cookies";
    SetLifetimeCookies(2.25 * 2.25 * FirstChip);  // worth 2.25 chips: rounds to 2
    Step(0.1);
    EXPECT_TRUE(button->interactable);
}

TEST_F(PrestigeTest, AnyOtherLabelMakesThePressDoNothing) {
    SetLifetimeCookies(FirstChip);
    // Opening the screen would put "Prestige!" back, so the test leaves it closed and sets the
    // label by hand.
    label->text = "Loading";
    prestige->OnClick_Prestige();
    EXPECT_EQ(label->text, "Loading");
    EXPECT_DOUBLE_EQ(SaveData::current().prestigeChips, 0);
}

}  // namespace
}  // namespace bakehouse
