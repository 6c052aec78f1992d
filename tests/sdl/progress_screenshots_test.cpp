// The achievement and daily screens drawn by the real back-end over the game, on both of
// their pages, from a record with some progress. The pictures go to a temporary folder, or
// to BAKEHOUSE_SCREENSHOT_DIR when it is set (docs/screenshots is made that way).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "economy/power_up.hpp"
#include "engine/input.hpp"
#include "engine/platform.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/sdl/app.hpp"
#include "engine/widgets.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_element_controller.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress/statistic_element_controller.hpp"
#include "economy/offline_screen_ui.hpp"
#include "economy/store_element_controller.hpp"
#include "screens/game_screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"
#include "scene/build_scene.hpp"
#include "state/application_start.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

// A player some days in: a claimable tier, a tier claimed, objectives done and under way.
void SampleProgress() {
    SaveData& record = SaveData::current();
    record.CookiePerSecond = 38;
    record.CookieDoughPerSecond = 12;
    record.CookieCount = 48210;
    record.CookieDoughCount = 5320;
    record.LoginStreak = 4;
    record.LoginStreakRecorded = (PlayerProperties::GetDateTimeAtMidnight() - std::chrono::days(1)).ToShortDateString();
    auto statistics = StatisticElementController::InitializeDefaultArray();
    const double values[] = {1320, 64250, 3100, 51200, 12, 4, 5, 9, 18400, 3};
    for (std::size_t id = 0; id < statistics.size(); ++id) statistics[id]->StatisticProgress = values[id];
    record.statisticElements = statistics;
    auto achievements = AchievementElementController::InitializeDefaultArray();
    for (std::size_t id = 0; id < achievements.size(); ++id) achievements[id]->AchievementProgress = values[id];
    (*achievements[1]->AchievementClaimed)[0] = true;
    record.achievementElements = achievements;
    auto events = EventElementController::InitializeDefaultArray();
    events[0]->EventProgress = 1000;
    events[1]->EventProgress = 15300;
    events[3]->EventProgress = 50;
    events[3]->EventClaimed = true;
    record.eventElements = events;
    record.eventsAssigned = std::vector<int>{0, 1, 3};
    record.DailyTime = PlayerProperties::GetDateTimeAtMidnight().ToShortDateString();
}

// Starts the game's progress as the start-up does, shows the game canvas and opens a
// screen on one page, pressing its tab as a player would.
class OpenScreen : public engine::Component {
public:
    std::function<void(engine::Scene&)> open;
    void Start() override {
        engine::Scene& owner = scene();
        engine::GameObject& logic = *owner.Find("UIMechanicsObject");
        logic.GetComponent<StatisticElementController>()->StartStatisticElementController();
        logic.GetComponent<AchievementElementController>()->StartAchievementController();
        logic.GetComponent<EventElementController>()->StartEventController();
        logic.GetComponent<AchievementScreenUIMechanics>()->UpdateAchievements();
        logic.GetComponent<EventScreenUIMechanics>()->UpdateEvents();
        logic.GetComponent<EventScreenUIMechanics>()->UpdateLogin();
        owner.Find("GameCanvas")->GetComponent<engine::Canvas>()->enabled = true;
        owner.Find("LoadingCanvas")->GetComponent<engine::Canvas>()->enabled = false;
        // The game behind the screen runs on this record, as after a start-up.
        ApplicationStart::isApplicationStarted = ApplicationStart::isNotified = true;
        open(owner);
    }
};

// Tabs to the menu's Information tile once the menu's sheet is in place.
class FocusLater : public engine::Component {
public:
    void Start() override { StartCoroutine(TabWhenOpen()); }

private:
    engine::Routine TabWhenOpen() {
        co_await engine::Wait{0.6};
        for (int press = 0; press < 5; ++press) scene().input().Navigate(engine::Navigation::Next);
    }
};

template <typename Screen>
void OpenOnTab(engine::Scene& scene, const char* tab) {
    scene.FindObjectOfType<Screen>()->ToggleCanvas();
    for (const auto& component : scene.Find(tab)->components())
        if (auto* listener = dynamic_cast<engine::PointerListener*>(component.get())) listener->OnPointerClick();
}

struct Shot {
    const char* name;
    const char* file;
    std::function<void(engine::Scene&)> open;
    std::function<void()> progress = SampleProgress;
};

// Far into a game: totals past the last suffix, every row bought hundreds of times.
void LateGame() {
    SampleProgress();
    SaveData& record = SaveData::current();
    record.CookieCount = 4.2e40;
    record.CookieDoughCount = 1.5e35;
    record.CookiePerSecond = 3.3e38;
    record.CookieDoughPerSecond = 7.1e33;
    record.Level = 4321;
    record.prestigeChips = 123456;
    auto producers = ShopElementController::InitializeDefaultArrayStatic();
    for (const ShopElementPtr& entry : producers) entry->Level = 400;
    record.shopElements = producers;
    auto upgrades = UpgradeElementController::InitializeDefaultArrayStatic();
    for (const ShopElementPtr& entry : upgrades) entry->Level = 150;
    record.upgradeElements = upgrades;
    record.ShopMultiplier = "x100";
}

// The shop on its upgrades page, as a press on the shop button and the tab opens it.
void OpenUpgrades(engine::Scene& scene) {
    SaveData& record = SaveData::current();
    record.shopElements = scene.FindObjectOfType<ShopElementController>()->StartElementController(
        record.shopElements, StoreElementController::kProducers);
    record.upgradeElements = scene.FindObjectOfType<UpgradeElementController>()->StartElementController(
        record.upgradeElements, StoreElementController::kUpgrades);
    scene.FindObjectOfType<ShopScreenUI>()->ToggleShopScreenCanvas();
    for (const auto& component : scene.Find("UpgradeTab")->components())
        if (auto* listener = dynamic_cast<engine::PointerListener*>(component.get())) listener->OnPointerClick();
}

// A late game's welcome back in the standard notation: an hour away has baked 1e300 cookies
// and as much dough, amounts of three hundred digits.
void HourAwayLateInTheGame() {
    LateGame();
    SaveData& record = SaveData::current();
    // The hour pays 2 x 0.75 of the rates for 3600 seconds.
    record.CookiePerSecond = record.CookieDoughPerSecond = 1e300 / 5400;
    record.LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds() - 3600;
    record.IsNewUser = false;
}

void OpenWelcomeBack(engine::Scene& scene) { scene.FindObjectOfType<OfflineScreenUI>()->ToggleOfflineCanvasFirstTime(); }

// A taps bonus drawn a minute ago: the pill names it over its countdown.
void TapsBonusRunning() {
    SampleProgress();
    SaveData& record = SaveData::current();
    record.PowerUp = ClickBonus;
    record.PowerUpActivatedTime = PlayerProperties::GetCurrentTimeInSeconds() - 60;
}

// The keyboard's focus on the menu's Information tile.
void FocusOnInformation(engine::Scene& scene) {
    scene.FindObjectOfType<GameScreenUI>()->ToggleMainMenuCanvas();
    scene.AddRoot("FocusLater").AddComponent<FocusLater>();
}

class ProgressScreenshotTest : public ::testing::TestWithParam<Shot> {};

TEST_P(ProgressScreenshotTest, DrawsTheScreenOverTheGame) {
    // Own folders, so runs of the suite side by side never share a file.
    const testing::TempFolder scratch;
    const char* wanted = std::getenv("BAKEHOUSE_SCREENSHOT_DIR");
    const fs::path folder = wanted ? fs::path(wanted) : scratch.path() / "shots";
    const fs::path data = scratch.path() / "data";
    fs::create_directories(folder);
    const fs::path shot = folder / GetParam().file;
    fs::remove(shot);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

    engine::ResetProcessState();
    GetParam().progress();
    engine::sdl::RunOptions run;
    run.dataFolder = data;
    run.assetFolder = BAKEHOUSE_ASSETS_DIR;
    run.runForSeconds = 1.3;
    run.screenshot = shot;
    run.build = [open = GetParam().open](engine::Scene& scene) {
        BuildScene(scene);
        scene.AddRoot("OpenScreen").AddComponent<OpenScreen>().open = open;
    };
    ASSERT_EQ(engine::sdl::Run(run), 0);
    engine::ResetProcessState();

    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << SDL_GetError();
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    SDL_FreeSurface(image);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ProgressScreenshotTest,
    ::testing::Values(
        Shot{"Achievements", "achievements.png",
             [](engine::Scene& scene) { OpenOnTab<AchievementScreenUI>(scene, "AchievementsTab"); }},
        Shot{"Statistics", "statistics.png",
             [](engine::Scene& scene) { OpenOnTab<AchievementScreenUI>(scene, "StatisticsTab"); }},
        Shot{"LoginStreak", "daily_login_streak.png",
             [](engine::Scene& scene) { OpenOnTab<EventScreenUI>(scene, "Login streakTab"); }},
        Shot{"Objectives", "daily_objectives.png",
             [](engine::Scene& scene) { OpenOnTab<EventScreenUI>(scene, "ObjectivesTab"); }},
        Shot{"LateGameMainScreen", "main-screen-late-game.png", [](engine::Scene&) {}, LateGame},
        Shot{"LateGameUpgradesAtX100", "shop-upgrades-late-game-x100.png", OpenUpgrades, LateGame},
        Shot{"LateGameWelcomeBack", "offline-dialog-late-game.png", OpenWelcomeBack, HourAwayLateInTheGame},
        Shot{"TapsBonus", "bonus-pill.png", [](engine::Scene&) {}, TapsBonusRunning},
        Shot{"FocusRing", "focus-ring.png", FocusOnInformation}),
    [](const ::testing::TestParamInfo<Shot>& shot) { return std::string(shot.param.name); });

}  // namespace
}  // namespace bakehouse
