/*
 * Covers the shop canvas together with its tab row and pricing logic: opening and closing, the
 * description of the page on show, and the multiplier label. A tab press goes through TabButton to
 * the TabGroup, which swaps the pages; the shop's own refresh, running only while the shop is
 * open, then brings the description into line. The multiplier is also kept in SaveData, so tests
 * can set it before the shop opens or read it after a change.
 */
#include "screens/shop_screen_ui.hpp"

#include <gtest/gtest.h>

#include <string>

#include "economy/shop_screen_ui_mechanics.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "screens/tab_groups.hpp"
#include "state/save_data.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// The shop's canvas with its description and multiplier buttons, the tab row over
// three pages, and the pricing logic beside it.
struct ShopFixture : ::testing::Test {
    // The clock has to come before the scene that takes it, and the scene before the objects built
    // from it, because members are initialised in this order.
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    engine::GameObject& canvasObject = scene.AddRoot("ShopCanvas");
    ShopScreenUI& shop = canvasObject.AddComponent<ShopScreenUI>();
    engine::AudioSource& shopSound = canvasObject.AddComponent<engine::AudioSource>();
    ShopScreenUIMechanics* pricing = nullptr;
    TabGroup* tabs = nullptr;
    engine::AudioSource* tabSound = nullptr;
    engine::Text* description = nullptr;

    ShopFixture() {
        engine::ResetProcessState();
        // Nothing in this fixture hands the source to the tab group, which has to find it in the
        // scene by itself.
        tabSound = &scene.AddRoot("OpenAudio").AddComponent<engine::AudioSource>();
        pricing = &scene.AddRoot("UIMechanicsObject").AddComponent<ShopScreenUIMechanics>();
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.enabled = false;
        shop.ShopScreenCanvas = &canvas;
        shop.MenuSounds = &shopSound;
        shop.shopScreenUIMechanics = pricing;
        // Shop and pricing refer to each other, so both pointers are set before the scene begins.
        pricing->shopScreenUI = &shop;
        for (const char* name : {"Description", "Multiplier"}) {
            engine::GameObject& button = canvasObject.AddChild(name);
            // The text sits on a child of the button, which is why the description is fetched
            // below with a search through the children.
            button.AddChild("Text").AddComponent<engine::Text>();
            shop.ShopSubHeaderButtons.emplace_back(&button.AddComponent<engine::Button>());
        }
        description = canvasObject.FindChild("Description")->GetComponentsInChildren<engine::Text>().front();

        engine::GameObject& row = canvasObject.AddChild("ShopTabs");
        tabs = &row.AddComponent<TabGroup>();
        tabs->shopScreenUIMechanics = pricing;
        for (const char* name : {"Produce", "Upgrade", "Manage"}) {
            engine::GameObject& tab = row.AddChild(std::string(name) + "Tab");
            // The label must be the first child, since the last test reaches it as children()[0].
            tab.AddChild("Label").AddComponent<engine::Text>().text = name;
            tab.AddChild("Icon").AddComponent<engine::Image>();
            auto& button = tab.AddComponent<TabButton>();
            button.TabGroup = tabs;
            shop.ShopTabsButtons.emplace_back(&button);
            engine::GameObject& page = canvasObject.AddChild(std::string(name) + "Page");
            // ShopTabs is empty only in the first round, before the page is added to it, so
            // Produce alone starts active.
            page.SetActive(shop.ShopTabs.empty());
            shop.ShopTabs.emplace_back(&page);
            // The same pages go into both lists in the same order: the tab group switches them
            // here, and the shop reads them through ShopTabs. If the orders differed, a tab would
            // bring up another tab's page.
            tabs->ObjectsToSwap.emplace_back(&page);
        }
        scene.Begin();
    }
    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
    void PressTab(std::size_t index) { shop.ShopTabsButtons[index]->OnPointerClick(); }
    std::string ShownPages() const {
        std::string shown;
        for (const auto& page : shop.ShopTabs) shown += page->activeSelf() ? '1' : '0';
        return shown;
    }
};

TEST_F(ShopFixture, OpensAndClosesWithItsSound) {
    shop.ToggleShopScreenCanvas();
    EXPECT_TRUE(shop.isShopBeingViewed);
    EXPECT_TRUE(shop.ShopScreenCanvas->enabled);
    // Already right with no time passed, because the first refresh happens within the toggle.
    EXPECT_EQ(description->text, "Bake cookies over time with your dough!");
    shop.ToggleShopScreenCanvas();
    EXPECT_FALSE(shop.isShopBeingViewed);
    EXPECT_FALSE(shop.ShopScreenCanvas->enabled);
    EXPECT_EQ(shopSound.playCount(), 2);
}

TEST_F(ShopFixture, EachPageHasItsDescription) {
    shop.ToggleShopScreenCanvas();
    PressTab(1);
    EXPECT_EQ(tabSound->playCount(), 1);
    EXPECT_EQ(ShownPages(), "010");
    // The press swaps the page at once, but the description waits for the next refresh pass, here
    // 0.1 seconds later.
    Advance(0.1);
    EXPECT_EQ(description->text, "Make everything faster!");
    PressTab(2);
    Advance(0.1);
    EXPECT_EQ(description->text, "Feed the mixers to get dough faster!");
    PressTab(0);
    Advance(0.1);
    EXPECT_EQ(description->text, "Bake cookies over time with your dough!");
}

TEST_F(ShopFixture, ReopensOnThePageItClosedOn) {
    shop.ToggleShopScreenCanvas();
    PressTab(2);
    shop.ToggleShopScreenCanvas();
    // Blanked while the shop is closed, so the text found after reopening must have been written
    // by the opening itself.
    description->text = "";
    shop.ToggleShopScreenCanvas();
    EXPECT_EQ(ShownPages(), "001");
    EXPECT_EQ(description->text, "Feed the mixers to get dough faster!");  // refreshed at once on opening
}

TEST_F(ShopFixture, NothingRefreshesWhileClosed) {
    shop.ToggleShopScreenCanvas();
    Advance(0.1);
    shop.ToggleShopScreenCanvas();
    // A marker that a refresh pass would overwrite with the page's description.
    description->text = "last refresh";
    Advance(0.1);
    Advance(1);
    EXPECT_EQ(description->text, "last refresh");
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
}

TEST_F(ShopFixture, OpeningKeepsOnePage) {
    struct Case {
        const char* before;
        const char* after;
    };
    // The third page wins over the others and the first wins over the second: 111 gives 001 and
    // 110 gives 100. Unlike the base screen's toggle, opening with no active page leaves all of
    // them hidden.
    for (const Case& c : {Case{"111", "001"}, Case{"110", "100"}, Case{"011", "001"}, Case{"010", "010"},
                          Case{"000", "000"}}) {
        for (std::size_t i = 0; i < 3; ++i) shop.ShopTabs[i]->SetActive(c.before[i] == '1');
        shop.ToggleShopScreenCanvas();
        EXPECT_EQ(ShownPages(), c.after) << "pages before: " << c.before;
        Advance(0.1);  // with no page shown the refresh still waits between passes
        shop.ToggleShopScreenCanvas();
        // Moves time past the close, so a refresh from this case does not carry over into the
        // next.
        Advance(0.1);
    }
}

TEST_F(ShopFixture, TheMultiplierCyclesAndRemembersTheLabelBefore) {
    shop.ToggleShopScreenCanvas();
    EXPECT_EQ(shop.GetMultiplierText()->text, "x1");
    // A full round from the starting x1. Each step must change the label and the saved record
    // together.
    for (const char* shown : {"x10", "x100", "x1"}) {
        shop.ChangeMultiplier();
        EXPECT_EQ(shop.GetMultiplierText()->text, shown);
        EXPECT_EQ(SaveData::current().ShopMultiplier, shown);
    }
    // The last step went from x100 to x1, so the label before it is what is remembered.
    EXPECT_EQ(shop.PreviousMultiplier, "x100");
    EXPECT_EQ(shop.GetPreviousMultiplier(), "x100");
    // One play for opening the shop and three for the multiplier changes.
    EXPECT_EQ(shopSound.playCount(), 4);
}

TEST_F(ShopFixture, TheLabelFollowsTheRecordAtOpening) {
    // Set before the shop opens, so the label can only get x100 from the record.
    SaveData::current().ShopMultiplier = "x100";
    shop.ToggleShopScreenCanvas();
    EXPECT_EQ(shop.GetMultiplierText()->text, "x100");
    // With nothing remembered the getter answers x1 instead of an empty string.
    shop.PreviousMultiplier.clear();
    EXPECT_EQ(shop.GetPreviousMultiplier(), "x1");
}

TEST_F(ShopFixture, TabLabelsTakeTextAndColour) {
    shop.SetSubHeaderTwoText("Upgrades");
    shop.SetSubHeaderThreeColor(engine::Color::Hex(0xe8892a));
    const auto label = [this](std::size_t i) {
        return shop.ShopTabsButtons[i]->gameObject().children()[0]->GetComponent<engine::Text>();
    };
    EXPECT_EQ(label(1)->text, "Upgrades");
    EXPECT_EQ(label(2)->color, engine::Color::Hex(0xe8892a));
    // The first tab keeps its built label, which shows that the setters reach only their own tab,
    // Two at index 1 and Three at index 2.
    EXPECT_EQ(label(0)->text, "Produce");
}

}  // namespace
}  // namespace bakehouse
