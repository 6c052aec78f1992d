/*
 * Plays the main screen of the built scene with taps at screen points and checks what a tap
 * credits, the texts, cookies and star it brings up, the tip line and the shop over it. The
 * fixture puts a scripted source behind engine::Random, so a test pushes the draws first and then
 * makes the tap that uses them. Credits show in SaveData at the tap itself, while the labels are
 * read after a step of the clock.
 */
#include "scene/main_screen.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/shop_element_item_controller.hpp"
#include "engine/clock.hpp"
#include "scene/build_scene.hpp"
#include "scene/ui.hpp"
#include "screens/shop_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"
#include "support/scene_fixture.hpp"
#include "support/tap.hpp"

namespace bakehouse {
namespace {

// The game's scene after start-up, with every draw of chance scripted.
class MainScreenScene : public testing::SceneFixture {
protected:
    std::shared_ptr<engine::ScriptedRandom> draws = std::make_shared<engine::ScriptedRandom>();
    GameScreenUI* screen = nullptr;
    engine::GameObject* cookie = nullptr;
    engine::GameObject* rain = nullptr;
    float tipRestX = 0;  // where the game canvas places the tip line

    // The scripted source goes in before the scene is built, so that start-up draws from it too.
    // The tip line's place is read between building and Begin, because a running scene slides the
    // line. The last check lets the tests use the three pointers without testing them again.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Random::UseSource(draws);
        BuildScene(*scene);
        tipRestX = scene->Find("TipText")->transform.localPosition.x;
        scene->Begin();
        Run(5);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
        screen = scene->FindObjectOfType<GameScreenUI>();
        cookie = scene->Find("MakeCookieButton");
        rain = scene->Find("BGCanvasImageMiddle");
        ASSERT_TRUE(screen && cookie && rain);
    }

    // A press and release at a screen point, as a finger does.
    void Tap(engine::Vec2 screenPoint) { testing::TapAt(*scene, screenPoint); }
    void Tap(const engine::GameObject& object) { testing::TapCentreOf(*scene, object); }
    // The centre of the big cookie, which rests at (0, 30) in the scene.
    void TapTheCookie() { Tap({270, 480 + 30}); }
    // Draws of one tap: the floating text's roll, the falling cookie's chance (none unless
    // asked) and its place.
    void ScriptTap(int roll, int rainRoll = 99) {
        draws->Push(roll);
        draws->Push(rainRoll);
        draws->Push(0);
    }
    // Gathers the texts anew on each call, because they leave the button when they end. They come
    // in child order, and the tests take the last one as the newest.
    std::vector<engine::Text*> FloatingTexts() const {
        std::vector<engine::Text*> texts;
        for (const auto& child : cookie->children())
            if (child->name() == "PlusCookie") texts.push_back(child->GetComponent<engine::Text>());
        return texts;
    }
};

TEST_F(MainScreenScene, ALuckyTapShowsAndCreditsFourTimesTheTap) {
    const double before = SaveData::current().CookieCount;
    ScriptTap(990);  // m = 99
    TapTheCookie();
    // A plain tap is worth 2 here and the lucky one adds three more of them: 2 + 3 * 2 = 8, the
    // "+8" below.
    EXPECT_DOUBLE_EQ(SaveData::current().CookieCount - before, 2 + 3 * 2);
    ASSERT_EQ(FloatingTexts().size(), 1u);
    const engine::Text& text = *FloatingTexts().front();
    EXPECT_EQ(text.text, "+8");
    EXPECT_EQ(text.fontSize, 34);
    EXPECT_EQ(text.color, (engine::Color{1, 0.5f, 0, 1}));
    Step(0.1);
    EXPECT_EQ(screen->CookieText->text, "8");
}

TEST_F(MainScreenScene, AccuracyLowersTheYellowThreshold) {
    struct Case {
        double accuracy;
        const char* shown;
        int fontSize;
        double credited;
    };
    // The same roll of 91 is a plain tap at level 0 and a doubled one at level 5, so the threshold
    // lies above 91 in the first case and no higher than 91 in the second.
    for (const Case& c : {Case{0, "+2", 10, 2}, Case{5, "+4", 20, 4}}) {
        SaveData::current().upgradeElements->at(2)->Level = c.accuracy;
        // Read again for each case, since both tap the same save and the first credit stays in it.
        const double before = SaveData::current().CookieCount;
        ScriptTap(910);  // m = 91
        TapTheCookie();
        EXPECT_EQ(FloatingTexts().back()->text, c.shown) << "Accuracy " << c.accuracy;
        EXPECT_EQ(FloatingTexts().back()->fontSize, c.fontSize);
        EXPECT_DOUBLE_EQ(SaveData::current().CookieCount - before, c.credited);
    }
}

TEST_F(MainScreenScene, AFloatingTextRisesForAHundredStepsThenGoes) {
    ScriptTap(0);
    TapTheCookie();
    const float pointer = 30;  // the tap's height in the scene
    // 99 steps leave the text 100 above the tap, and the hundredth step removes it.
    for (int step = 1; step < 100; ++step) Step(0.01);
    ASSERT_EQ(FloatingTexts().size(), 1u);
    EXPECT_FLOAT_EQ(FloatingTexts().front()->gameObject().position().y, pointer + 100);
    Step(0.01);
    EXPECT_TRUE(FloatingTexts().empty());
}

TEST_F(MainScreenScene, AFallingCookieDropsForAHundredAndSevenSteps) {
    ScriptTap(0, 1);  // a < 30: a cookie falls
    TapTheCookie();
    ASSERT_EQ(rain->children().size(), 1u);
    // After 106 steps the cookie is still there, at -264; step 107 takes it away.
    for (int step = 1; step < 107; ++step) Step(0.01);
    ASSERT_EQ(rain->children().size(), 1u);
    EXPECT_FLOAT_EQ(rain->children().front()->position().y, -264);
    Step(0.01);
    EXPECT_TRUE(rain->children().empty());
}

TEST_F(MainScreenScene, TheThirtyFirstTapLevelsUpWithItsSoundAndStar) {
    // Thirty taps must leave the level at 1, which pins the level-up to the tap after them. The
    // labels follow on the next step.
    for (int tap = 0; tap < 30; ++tap) TapTheCookie();
    Step(0.1);
    EXPECT_EQ(screen->LevelText->text, "Lv. 1");
    TapTheCookie();
    Step(0.1);
    EXPECT_EQ(screen->LevelText->text, "Lv. 2");
    EXPECT_EQ(scene->Find("LevelUp")->GetComponent<engine::AudioSource>()->playCount(), 1);
    engine::GameObject* star = scene->Find("GameCanvas")->FindChild("StarLevelUpImage");
    ASSERT_NE(star, nullptr);
    // The star holds more than one text; the one at index 1 carries the new level.
    EXPECT_EQ(star->GetComponentsInChildren<engine::Text>()[1]->text, "2");
}

TEST_F(MainScreenScene, ANewTipSlidesInAndComesToRestWhereTheCanvasPlacedIt) {
    draws->Push(2);
    // SetUp has already run five seconds, so these five bring the clock to ten, and the 2 pushed
    // above picks the tip.
    Run(5);  // the second tip, ten seconds after the first
    const engine::Text& tip = *screen->tipsText;
    EXPECT_EQ(tip.text, "You can use more than one finger to click the cookie!");
    EXPECT_GT(tip.gameObject().transform.localPosition.x, tipRestX);  // on its way in
    Step(0.3);
    EXPECT_FLOAT_EQ(tip.gameObject().transform.localPosition.x, tipRestX);
    EXPECT_FLOAT_EQ(tip.color.a, 1);
}

TEST_F(MainScreenScene, TheShopOpensOverTheScreenAndItsCloseButtonTakesTheShopButtonsPlace) {
    engine::GameObject* shopButton = scene->Find("ShopButton");
    Tap(*shopButton);
    const auto* shopCanvas = scene->Find("ShopCanvas")->GetComponent<engine::Canvas>();
    EXPECT_TRUE(shopCanvas->enabled);
    TapTheCookie();  // the shop's panel covers the cookie
    EXPECT_DOUBLE_EQ(SaveData::current().CookieCount, 0);
    // The same point is tapped again, but the shop now lies over it, so the press lands on the
    // close button that sits there.
    Tap(*shopButton);
    EXPECT_FALSE(shopCanvas->enabled);
}

TEST_F(MainScreenScene, ATabPressPlaysTheTabSoundRecoloursAndPricesTheNewPage) {
    Tap(*scene->Find("ShopButton"));
    Tap(*scene->Find("UpgradeTab"));
    EXPECT_EQ(scene->Find("OpenAudio")->GetComponent<engine::AudioSource>()->playCount(), 1);
    EXPECT_FALSE(scene->Find("ProducePage")->activeSelf());
    EXPECT_TRUE(scene->Find("UpgradePage")->activeSelf());
    const auto label = [this](const char* tab) {
        return scene->Find(tab)->FindChild("Label")->GetComponent<engine::Text>()->color;
    };
    EXPECT_EQ(label("UpgradeTab"), ui::palette::Dough);
    EXPECT_NE(label("ProduceTab"), ui::palette::Dough);
    const auto rows = scene->Find("UpgradeContent")->GetComponentsInChildren<ShopElementItemController>();
    ASSERT_EQ(rows.size(), 6u);
    // Read before any step, so the price must come from the tab press itself; the sub-header below
    // is given a step first.
    EXPECT_EQ(rows[2]->Price->text, "100");  // "Accuracy" at level 0, x1, priced at the press
    Step(0.1);
    EXPECT_EQ(screen->shopScreenUI->ShopSubHeaderButtons[0]->gameObject().GetComponentsInChildren<engine::Text>()[0]->text,
              "Make everything faster!");
}

}  // namespace
}  // namespace bakehouse
