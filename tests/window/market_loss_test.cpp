// The real launcher in a virtual display: a player sells shares for less than they cost
// (the market's profit goes below zero, as the rules allow), quits and starts again, and
// the game goes on where it stood. Needs Xvfb and xdotool; skipped where they are missing.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "scene/build_scene.hpp"
#include "screens/game_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/tap.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"

namespace bakehouse {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::WaitFor;

constexpr int kMarketProfit = 8;

struct Point {
    int x;
    int y;
};
struct MarketPresses {
    Point collect;  // the offline dialog's, which greets a returning player
    Point menu;
    Point market;
    Point sell;
};

// Where the presses land, read from the scene the launcher builds, laid out as in its
// 540 x 960 window with each screen slid into place.
MarketPresses WhereToPress() {
    engine::ResetProcessState();
    const testing::TempFolder data;
    engine::DataFolder::Set(data.path());
    engine::FakeEngineClock engineClock;
    engine::Scene scene(engineClock);
    BuildScene(scene);
    scene.Begin();
    const auto run = [&](double seconds) {
        for (double at = 0; at < seconds; at += 0.1) {
            engineClock.Advance(0.1);
            scene.Update();
        }
    };
    run(3);
    const auto at = [&](const char* name) {
        // Screen points count up from the bottom edge, window pixels down from the top.
        const engine::Vec2 centre = testing::ScreenCentreOf(scene, *scene.Find(name));
        return Point{static_cast<int>(std::lround(centre.x)),
                     static_cast<int>(std::lround(scene.screenSize().y - centre.y))};
    };
    MarketPresses presses{};
    presses.collect = at("CollectButton");
    presses.menu = at("MenuButton");
    scene.FindObjectOfType<GameScreenUI>()->ToggleMainMenuCanvas();
    run(1);
    presses.market = at("MarketItem");
    scene.Find("MarketItem")->GetComponent<engine::Button>()->Click();
    run(1);
    presses.sell = at("SellAllSharesButton");
    engine::ResetProcessState();
    return presses;
}

double MarketProfit(const SaveData& record) {
    return (*record.statisticElements)[kMarketProfit]->StatisticProgress;
}

using MarketLoss = testing::WindowTest;

TEST_F(MarketLoss, ASaleAtALossIsKeptThroughAQuitAndTheNextStart) {
    const MarketPresses presses = WhereToPress();
    testing::TempFolder data;
    // Shares bought dear: the one share left sells for about 150,005 cookies, against
    // 10,000,000 spent on shares.
    auto played = testing::PlayedRecord(5e6);
    for (const auto& entry : *played->shopElements) entry->Level = 0;  // nothing bakes meanwhile
    played->CookiePerSecond = played->CookieDoughPerSecond = 0;
    played->playTimeLocal = 4000;
    played->NumberOfShare = 1;
    played->CookieSpent = 0;
    played->CookieSpentInCookieMarket = 1e7;
    ASSERT_TRUE(testing::PlantSave(data.path(), *played));
    const fs::path save = data.path() / "saves" / "Save.save";

    std::shared_ptr<SaveData> saved;
    {
        testing::WindowGame game(data.path());
        ASSERT_TRUE(game.Start()) << "the window opens and start-up shows the game screen";
        ASSERT_TRUE(game.Click(presses.collect.x, presses.collect.y));
        ASSERT_TRUE(game.Click(presses.menu.x, presses.menu.y));
        ASSERT_TRUE(game.Click(presses.market.x, presses.market.y));
        ASSERT_TRUE(game.Click(presses.sell.x, presses.sell.y));
        const bool sold = WaitFor(
            [&] {
                saved = testing::ReadSave(save);
                return saved && saved->NumberOfShare == 0 && saved->statisticElements &&
                       saved->statisticElements->size() > kMarketProfit && MarketProfit(*saved) < 0;
            },
            30s);
        EXPECT_EQ(game.Stop(), 0);
        ASSERT_TRUE(sold) << "an autosave after the sale holds the loss; pressed menu " << presses.menu.x << ","
                          << presses.menu.y << ", market " << presses.market.x << "," << presses.market.y << ", sell "
                          << presses.sell.x << "," << presses.sell.y << "; the save holds "
                          << (saved ? std::to_string(saved->NumberOfShare) + " shares" : std::string("nothing"));
    }
    saved = testing::ReadSave(save);
    ASSERT_TRUE(saved);
    const double cookies = saved->CookieCount;
    const double playTime = saved->playTimeLocal;
    const double loss = MarketProfit(*saved);
    EXPECT_GT(cookies, 5e6);
    EXPECT_GE(playTime, 4000);
    EXPECT_LT(loss, -9e6);

    {
        testing::WindowGame game(data.path());
        ASSERT_TRUE(game.Start());
        const bool goesOn = WaitFor(
            [&] {
                saved = testing::ReadSave(save);
                return saved && saved->playTimeLocal > playTime;
            },
            30s);
        EXPECT_EQ(game.Stop(), 0);
        ASSERT_TRUE(goesOn) << "an autosave of the next start";
    }
    saved = testing::ReadSave(save);
    ASSERT_TRUE(saved);
    EXPECT_GE(saved->CookieCount, cookies) << "the game goes on from the sale, not from an older backup";
    EXPECT_EQ(MarketProfit(*saved), loss);
    for (const std::string& name : testing::Names(data.path() / "saves"))
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    const std::vector<std::uint8_t> log = testing::FileBytes(data.path() / "bakehouse.log");
    EXPECT_EQ(std::string(log.begin(), log.end()).find("had to be repaired"), std::string::npos);
}

}  // namespace
}  // namespace bakehouse
