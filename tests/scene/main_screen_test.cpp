#include "scene/main_screen.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "economy/shop_screen_ui_mechanics.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "scene/shop_canvas.hpp"
#include "scene/ui.hpp"
#include "screens/game_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

// The game canvas as the scene lays it out, with the main screen and the shop built on it
// and every draw of chance scripted.
struct MainScreenScene : ::testing::Test {
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    std::shared_ptr<engine::ScriptedRandom> draws = std::make_shared<engine::ScriptedRandom>();
    engine::GameObject& canvas = ui::AddCanvas(scene, "GameCanvas", 0);
    engine::GameObject& cookie = ui::Add(canvas, "MakeCookieButton", {0, 30}, {330, 330});
    engine::GameObject& rain = ui::AddFill(canvas, "BGCanvasImageMiddle");
    GameScreenUIMechanics* mechanics = nullptr;
    GameScreenUI* screen = nullptr;

    MainScreenScene() {
        engine::ResetProcessState();
        engine::Random::UseSource(draws);
        cookie.AddComponent<engine::Button>();
        ui::AddButton(canvas, "MenuButton", "Menu", {-125, -410}, {230, 88}, nullptr);
        ui::AddButton(canvas, "ShopButton", "Shop", {131, -410}, {230, 88}, nullptr);
        engine::GameObject& logic = scene.AddRoot("UIMechanicsObject");
        mechanics = &logic.AddComponent<GameScreenUIMechanics>();
        mechanics->camera = &scene.AddRoot("Main Camera").AddComponent<engine::Camera>();
        auto& pricing = logic.AddComponent<ShopScreenUIMechanics>();
        RegisterMainScreenTemplates(scene);
        screen = &BuildMainScreen(scene, canvas, *mechanics, BuildShopCanvas(scene, pricing));
        draws->Push(0);  // the first tip
        scene.Begin();
        ApplicationStart::isApplicationStarted = true;
        Advance(1);
    }
    ~MainScreenScene() override { engine::Random::UseSource(nullptr); }

    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
    // A press and release on the big cookie, as a finger does.
    void TapTheCookie() {
        const engine::Vec2 centre{270, 480 + 30};
        scene.input().Down(engine::PointerInput::Mouse, centre);
        scene.input().Up(engine::PointerInput::Mouse, centre);
    }
    // Draws of one tap: the floating text's roll, then no falling cookie unless asked.
    void ScriptTap(int roll, int rainRoll = 99) {
        draws->Push(roll);
        draws->Push(rainRoll);
        draws->Push(0);
    }
    std::vector<engine::Text*> FloatingTexts() const {
        std::vector<engine::Text*> texts;
        for (const auto& child : cookie.children())
            if (child->name() == "PlusCookie") texts.push_back(child->GetComponent<engine::Text>());
        return texts;
    }
    std::size_t FallingCookies() const { return rain.children().size(); }
};

TEST_F(MainScreenScene, ALuckyTapShowsAndCreditsFourTimesTheTap) {
    ScriptTap(990);  // m = 99
    TapTheCookie();
    EXPECT_DOUBLE_EQ(SaveData::current().CookieCount, 2 + 3 * 2);
    ASSERT_EQ(FloatingTexts().size(), 1u);
    const engine::Text& text = *FloatingTexts().front();
    EXPECT_EQ(text.text, "+8");
    EXPECT_EQ(text.fontSize, 34);
    EXPECT_EQ(text.color, (engine::Color{1, 0.5f, 0, 1}));
    Advance(0.1);
    EXPECT_EQ(screen->CookieText->text, "8");
}

TEST_F(MainScreenScene, AccuracyLowersTheYellowThreshold) {
    struct Case {
        double accuracy;
        const char* shown;
        int fontSize;
        double cookies;
    };
    for (const Case& c : {Case{0, "+2", 10, 2}, Case{5, "+4", 20, 4}}) {
        SaveData::current(std::make_shared<SaveData>());
        auto& upgrades = SaveData::current().upgradeElements.emplace();
        for (int id = 0; id < 6; ++id) upgrades.push_back(std::make_shared<ShopElement>(id, id, "", 100, 0));
        upgrades[2]->Level = c.accuracy;
        ScriptTap(910);  // m = 91
        TapTheCookie();
        EXPECT_EQ(FloatingTexts().back()->text, c.shown) << "Accuracy " << c.accuracy;
        EXPECT_EQ(FloatingTexts().back()->fontSize, c.fontSize);
        EXPECT_DOUBLE_EQ(SaveData::current().CookieCount, c.cookies);
    }
}

TEST_F(MainScreenScene, AFloatingTextRisesForAHundredStepsThenGoes) {
    ScriptTap(0);
    TapTheCookie();
    const float pointer = 30;  // the tap's height in the scene: the cookie's centre
    for (int step = 1; step < 100; ++step) Advance(0.01);
    ASSERT_EQ(FloatingTexts().size(), 1u);
    EXPECT_FLOAT_EQ(FloatingTexts().front()->gameObject().position().y, pointer + 100);
    Advance(0.01);
    EXPECT_TRUE(FloatingTexts().empty());
}

TEST_F(MainScreenScene, AFallingCookieDropsForAHundredAndSevenSteps) {
    ScriptTap(0, 1);  // a < 30: a cookie falls
    TapTheCookie();
    ASSERT_EQ(FallingCookies(), 1u);
    for (int step = 1; step < 107; ++step) Advance(0.01);
    ASSERT_EQ(FallingCookies(), 1u);
    EXPECT_FLOAT_EQ(rain.children().front()->position().y, -264);
    Advance(0.01);
    EXPECT_EQ(FallingCookies(), 0u);
}

TEST_F(MainScreenScene, ALevelUpPlaysItsSoundAndShowsTheStar) {
    SaveData::current().LevelExp = 1.1 * 1.1 * 100;  // what level 1 needs
    Advance(0.1);
    EXPECT_EQ(screen->LevelText->text, "Lv. 2");
    EXPECT_EQ(scene.Find("LevelUp")->GetComponent<engine::AudioSource>()->playCount(), 1);
    engine::GameObject* star = canvas.FindChild("StarLevelUpImage");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetComponentsInChildren<engine::Text>()[1]->text, "2");
}

TEST_F(MainScreenScene, TheShopButtonOpensTheShopOverTheScreen) {
    engine::GameObject* shopButton = canvas.FindChild("ShopButton");
    shopButton->GetComponent<engine::Button>()->Click();
    const engine::GameObject* shopCanvas = scene.Find("ShopCanvas");
    EXPECT_TRUE(shopCanvas->GetComponent<engine::Canvas>()->enabled);
    // The open shop's close button sits over the shop button and takes its taps.
    const engine::Rect r = shopButton->WorldRect();
    const engine::Vec2 centre{r.x + r.width / 2 + 270, r.y + r.height / 2 + 480};
    scene.input().Down(engine::PointerInput::Mouse, centre);
    scene.input().Up(engine::PointerInput::Mouse, centre);
    EXPECT_FALSE(shopCanvas->GetComponent<engine::Canvas>()->enabled);
}

}  // namespace
}  // namespace bakehouse
