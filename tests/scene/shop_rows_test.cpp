/*
 * Builds the three shop lists from the row templates and element controllers, then checks the rows
 * that come out. SetUp leaves a begun scene and a filled save record; a test can change levels,
 * balances or the multiplier in that record, have the pricing component rewrite the rows, update
 * the scene, and read back widgets and world rectangles. The geometry helpers compare those
 * rectangles, and text width is only estimated from character counts, so no font has to be
 * measured.
 */
#include "scene/shop_rows.hpp"

#include <gtest/gtest.h>

#include "economy/shop_element_item_controller.hpp"
#include "economy/shop_screen_ui_mechanics.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/platform.hpp"
#include "scene/ui.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"

namespace bakehouse {
namespace {

// A generous estimate of a DejaVu Sans line: bold glyphs average about 0.62 em.
float EstimatedWidth(const engine::Text& text) {
    // Ten regular characters at size 20 come to 10 x 20 x 0.6 = 120, and bold ones to 132. size()
    // counts bytes, so a multi-byte character can only push the estimate up.
    return static_cast<float>(text.text.size()) * static_cast<float>(text.fontSize) * (text.bold ? 0.66f : 0.6f);
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so boxes that merely share an edge don't overlap; Inside, in turn,
// accepts touching edges.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ShopRowsTest : public testing::FakeClockScene {
protected:
    ShopScreenUIMechanics* pricing = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        RegisterShopRowTemplates(*scene);
        // The shop's lists, as wide as on the 540-pixel screen.
        engine::GameObject& canvas = ui::AddCanvas(*scene, "ShopCanvas", 10);
        for (const char* content : {"Content", "UpgradeContent", "ManagerContent"}) {
            engine::ScrollView& list = ui::AddList(canvas, std::string(content) + "List", content, {0, 0}, {508, 800});
            // With no padding a row gets the full 508 units of the list, and the spacing of 10 is
            // the gap that the stacking test measures.
            list.padding = 0;
            list.spacing = 10;
        }
        engine::GameObject& logic = scene->AddRoot("UIMechanicsObject");
        pricing = &logic.AddComponent<ShopScreenUIMechanics>();
        engine::GameObject& controllers = scene->AddRoot("Controllers");
        auto& producers = controllers.AddComponent<ShopElementController>();
        auto& upgrades = controllers.AddComponent<UpgradeElementController>();
        auto& mixers = controllers.AddComponent<ManagerElementController>();
        scene->Begin();
        SaveData& record = SaveData::current();
        // Each call takes the record's current array and its result goes back into the record, so
        // the levels that a test edits later are the ones in these arrays.
        record.shopElements = producers.StartElementController(record.shopElements, 0);
        record.upgradeElements = upgrades.StartElementController(record.upgradeElements, 1);
        record.managerElements = mixers.StartElementController(record.managerElements, 2);
    }

    std::vector<ShopElementItemController*> Rows(const char* content) {
        return scene->Find(content)->GetComponentsInChildren<ShopElementItemController>();
    }
};

// Checks the fixed row height and that the controller's fourteen widget references are set;
// whether the boxes lie inside the row is checked by the late-game test.
TEST_F(ShopRowsTest, EveryRowHasAllItsWidgetsInsideItself) {
    for (const char* content : {"Content", "UpgradeContent", "ManagerContent"}) {
        for (ShopElementItemController* row : Rows(content)) {
            const engine::GameObject& root = row->gameObject();
            EXPECT_EQ(root.transform.sizeDelta.y, kShopRowHeight);
            const engine::Object* widgets[] = {row->LevelSlider.get(),
                                               row->Name.get(),
                                               row->Price.get(),
                                               row->Level.get(),
                                               row->NextLevel.get(),
                                               row->Multiplier.get(),
                                               row->ProduceTopText.get(),
                                               row->ProduceBottomText.get(),
                                               row->BuyType.get(),
                                               row->ProduceTopCurrencyImage.get(),
                                               row->ProduceTopMethodImage.get(),
                                               row->ProduceBottomCurrencyImage.get(),
                                               row->ProduceBottomMethodImage.get(),
                                               row->BuyButton.get()};
            for (const engine::Object* widget : widgets) ASSERT_NE(widget, nullptr) << content;
        }
    }
}

// Late-game numbers up to the display form's last suffix (below 10^36, where its digits
// stop being bounded): every text must fit its box at 540 pixels.
TEST_F(ShopRowsTest, LateGameTextsFitTheirBoxesAndClearTheBuyButton) {
    SaveData& record = SaveData::current();
    for (auto* catalogue : {&record.shopElements, &record.managerElements})
        for (const ShopElementPtr& entry : **catalogue) entry->Level = 280;
    for (const ShopElementPtr& entry : *record.upgradeElements) entry->Level = 7;
    record.CookieCount = record.CookieDoughCount = 1e300;
    record.prestigeChips = 1e6;
    for (const char* multiplier : {"x1", "x10"}) {
        // The multiplier has to be in the record before the three pricing calls, and the scene
        // update comes after them, so that the rectangles read below belong to the new texts.
        record.ShopMultiplier = multiplier;
        pricing->UpdateShopPricing();
        pricing->UpdateUpgradePricing();
        pricing->UpdateManagerPricing();
        scene->Update();
        for (const char* content : {"Content", "UpgradeContent", "ManagerContent"}) {
            for (ShopElementItemController* row : Rows(content)) {
                const engine::Rect rowRect = row->gameObject().WorldRect();
                const engine::Rect button = row->BuyButton->gameObject().WorldRect();
                EXPECT_TRUE(Inside(button, rowRect));
                for (engine::Text* text : row->gameObject().GetComponentsInChildren<engine::Text>()) {
                    if (!text->enabled) continue;
                    const engine::GameObject& box = text->gameObject();
                    const engine::Rect rect = box.WorldRect();
                    EXPECT_TRUE(Inside(rect, rowRect)) << box.name();
                    EXPECT_LE(EstimatedWidth(*text), rect.width) << box.name() << " \"" << text->text << "\"";
                    // The price is the one text allowed to lie over the buy button.
                    if (text != row->Price.get()) {
                        EXPECT_FALSE(Overlap(rect, button)) << box.name();
                    }
                }
            }
        }
    }
}

// Takes the first row of each list as a sample. An upgrade row works per tap and consumes nothing,
// so its lower currency icon is off while its upper method icon shows the tap sprite.
TEST_F(ShopRowsTest, OnlyBakerRowsShowTheDoughTheyConsume) {
    EXPECT_TRUE(Rows("Content").front()->ProduceBottomCurrencyImage->enabled);
    EXPECT_FALSE(Rows("UpgradeContent").front()->ProduceBottomCurrencyImage->enabled);
    EXPECT_FALSE(Rows("ManagerContent").front()->ProduceBottomMethodImage->enabled);
    EXPECT_EQ(Rows("UpgradeContent").front()->ProduceTopMethodImage->sprite, "per_tap");
}

TEST_F(ShopRowsTest, TheListStacksTheRowsTopDown) {
    scene->Update();
    const auto rows = Rows("Content");
    ASSERT_EQ(rows.size(), 15u);
    const engine::Rect first = rows[0]->gameObject().WorldRect();
    const engine::Rect second = rows[1]->gameObject().WorldRect();
    EXPECT_FLOAT_EQ(first.width, 508);
    // World y grows upwards and a rectangle's y is its lower edge, so the gap is the first row's
    // bottom minus the second row's top: with the second at y 100 and 80 high, the first must
    // start at 190.
    EXPECT_FLOAT_EQ(first.y - (second.y + second.height), 10);
}

}  // namespace
}  // namespace bakehouse
