// The economy's work that runs ten times a second on a phone: one production pass with
// every baker and mixer bought, one tap on the cookie, and one refresh of a shop page.

#include <benchmark/benchmark.h>

#include <memory>

#include "economy/power_up.hpp"
#include "economy/shop_screen_ui_mechanics.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "progress/statistic_element_controller.hpp"
#include "scene/notification_banner.hpp"
#include "scene/shop_rows.hpp"
#include "scene/ui.hpp"
#include "screens/game_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// A late game: every catalogue entry bought, all tables filled, three objectives of the day.
void LateGameRecord() {
    // Runs before the record is fetched, because SaveData::current() and isApplicationStarted are
    // process-wide and outlive the benchmark that set them. Everything below writes into the state
    // this leaves.
    engine::ResetProcessState();
    SaveData& record = SaveData::current();
    record.shopElements = ShopElementController::InitializeDefaultArrayStatic();
    record.upgradeElements = UpgradeElementController::InitializeDefaultArrayStatic();
    record.managerElements = ManagerElementController::InitializeDefaultArrayStatic();
    // The first star follows the pointer and the second opens the optional, which is filled just
    // above. The entries are shared pointers, so Level can be set through a const reference.
    for (auto* catalogue : {&record.shopElements, &record.upgradeElements, &record.managerElements})
        for (const ShopElementPtr& entry : **catalogue) entry->Level = 150;
    record.statisticElements = StatisticElementController::InitializeDefaultArray();
    // The four vectors of an achievement all have five elements, so an index valid in one is valid
    // in the others.
    std::vector<AchievementElementPtr> achievements;
    for (int id = 0; id < 3; ++id)
        achievements.push_back(std::make_shared<AchievementElement>(
            id, id, "", "", std::vector<Text>(5), std::vector<double>{1e3, 1e4, 1e5, 1e6, 1e7},
            std::vector<bool>(5, false), "0", std::vector<double>(5)));
    record.achievementElements = achievements;
    std::vector<EventElementPtr> events;
    for (int id = 0; id < 7; ++id) events.push_back(std::make_shared<EventElement>(id, "", "", 50, false, "", 1));
    record.eventElements = events;
    // The ids must exist among the seven events made above, 0 to 6.
    record.eventsAssigned = std::vector<int>{0, 1, 2};
    // Still finite in a double, whose limit is about 1.8e308. At this size the spacing between
    // neighbouring values is about 1.5e284, so ordinary gains and costs round away and the stock
    // cannot run out, however many iterations run.
    record.CookieCount = record.CookieDoughCount = 1e300;
    record.prestigeChips = 120;
    record.PowerUp = NoBonus;
    // Set by hand, because the scenes built here contain no start-up sequence that would do it.
    ApplicationStart::isApplicationStarted = true;
}

struct MainScreen {
    // Declared before the scene that is built on it: members are constructed in this order and
    // destroyed in reverse, so the clock outlives the scene.
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    // Not owned: it points at a component that lives in the scene.
    GameScreenUIMechanics* mechanics = nullptr;

    MainScreen() {
        engine::GameObject& canvas = ui::AddCanvas(scene, "GameCanvas", 0);
        ui::Add(canvas, "MakeCookieButton", {0, 30}, {300, 300});
        ui::AddCanvas(scene, "BGCanvasImageMiddle", -1);
        scene.AddRoot("LevelUp").AddComponent<engine::AudioSource>();
        AddNotificationBanner(scene);
        // Each call of a factory builds a new object and hands it over as a unique_ptr. The path
        // is the lookup key and need not match the object's name, as the falling cookie below
        // shows.
        scene.RegisterPrefab("Prefab/PlusCookie", [] {
            auto text = std::make_unique<engine::GameObject>("PlusCookie");
            text->AddComponent<engine::Text>();
            return text;
        });
        scene.RegisterPrefab("Prefab/MakeCookieButtonImage", [] {
            auto cookie = std::make_unique<engine::GameObject>("FallingCookie");
            cookie->AddComponent<engine::Image>().sprite = "icon_cookie";
            return cookie;
        });
        engine::GameObject& logic = scene.AddRoot("GameScreen");
        mechanics = &logic.AddComponent<GameScreenUIMechanics>();
        // The chime and the camera are wired by hand before Begin(), so the component has both
        // when the scene starts.
        mechanics->ButtonChime = &logic.AddComponent<engine::AudioSource>();
        mechanics->camera = &scene.AddRoot("Main Camera").AddComponent<engine::Camera>();
        scene.Begin();
    }
    // The clock moves first, so the update sees that `seconds` have passed. Nothing sleeps: ten
    // frames of 0.1 make one simulated second.
    void Frame(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
};

void BM_ProductionPass(benchmark::State& state) {
    // Must precede MainScreen, since it resets the process state and fills the record that the
    // screen's components work on.
    LateGameRecord();
    MainScreen screen;
    for (auto _ : state) screen.Frame(0.1);
    benchmark::DoNotOptimize(SaveData::current().CookieCount);
    engine::ResetProcessState();
}
BENCHMARK(BM_ProductionPass);

void BM_Tap(benchmark::State& state) {
    LateGameRecord();
    // A fixed seed gives every run the same random sequence, so runs can be compared.
    engine::Random::UseSource(std::make_shared<engine::SeededRandom>(7));
    MainScreen screen;
    for (auto _ : state) {
        screen.mechanics->MakeCookieOnClick();
        // Only the click handler is timed. The 110 frames of 0.01 s below, 1.1 simulated seconds,
        // stay out of the figure.
        state.PauseTiming();
        // Let the tap's animations run out, so every tap meets the same scene.
        for (int frame = 0; frame < 110; ++frame) screen.Frame(0.01);
        state.ResumeTiming();
    }
    engine::Random::UseSource(nullptr);
    engine::ResetProcessState();
}
BENCHMARK(BM_Tap);

// Page only picks the table whose size goes into the label. Nothing ties it to Refresh, so both
// must be chosen to match: 0 for bakers, 1 for upgrades, 2 for mixers.
template <void (ShopScreenUIMechanics::*Refresh)(), int Page>
void BM_RefreshShopPage(benchmark::State& state) {
    LateGameRecord();
    SaveData::current().ShopMultiplier = "x100";
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    RegisterShopRowTemplates(scene);
    engine::GameObject& canvas = ui::AddCanvas(scene, "ShopCanvas", 10);
    for (const char* content : {"Content", "UpgradeContent", "ManagerContent"})
        ui::AddList(canvas, std::string(content) + "List", content, {0, 0}, {508, 516});
    auto& pricing = scene.AddRoot("UIMechanicsObject").AddComponent<ShopScreenUIMechanics>();
    engine::GameObject& controllers = scene.AddRoot("Controllers");
    // The order here must match `arrays` below, because one index pairs each controller with its
    // table.
    StoreElementController* catalogues[] = {&controllers.AddComponent<ShopElementController>(),
                                            &controllers.AddComponent<UpgradeElementController>(),
                                            &controllers.AddComponent<ManagerElementController>()};
    scene.Begin();
    SaveData& record = SaveData::current();
    OptionalArray<ShopElementPtr>* arrays[] = {&record.shopElements, &record.upgradeElements, &record.managerElements};
    // The returned array replaces the one in the record. This happens before the timed loop, so
    // setting up the controllers is not measured.
    for (int i = 0; i < 3; ++i) *arrays[i] = catalogues[i]->StartElementController(*arrays[i], i);
    state.SetLabel(std::to_string((*arrays[Page])->size()) + " rows");
    for (auto _ : state) (pricing.*Refresh)();
    engine::ResetProcessState();
}
// The record calls the mixers managers and the bakers shop elements; the reported names use the
// game's words.
BENCHMARK(BM_RefreshShopPage<&ShopScreenUIMechanics::UpdateManagerPricing, 2>)->Name("BM_RefreshMixerPage");
BENCHMARK(BM_RefreshShopPage<&ShopScreenUIMechanics::UpdateShopPricing, 0>)->Name("BM_RefreshBakerPage");

}  // namespace
}  // namespace bakehouse
