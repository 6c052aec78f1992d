/*
 * Builds the shop's objects in code, so that tests can refresh rows and buy without the real
 * screen. SetUp creates the panels, registers a row factory for the prefab paths and begins the
 * scene once the components are wired. StartCatalogues is a separate step that fills the record's
 * tables and the panels, so Row finds catalogue rows only after it has run.
 */
#pragma once
// A small shop scene: the three list panels, the logic object, a shop screen stand-in
// with its multiplier label and pages, and row templates with every widget set.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/shop_element_item_controller.hpp"
#include "economy/shop_screen_ui_mechanics.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/record_tables.hpp"

namespace bakehouse::testing {

// Answers the three page questions from one number, so at most one page is active; -1 makes all
// three false.
class FakeShopScreen : public engine::Component, public ShopScreenView {
public:
    engine::Text* label = nullptr;
    int shownPage = 0;  // 0 produce, 1 upgrade, 2 manage, -1 none
    const engine::Text* GetMultiplierText() const override { return label; }
    bool IsProduceTabActive() const override { return shownPage == 0; }
    bool IsUpgradeTabActive() const override { return shownPage == 1; }
    bool IsManageTabActive() const override { return shownPage == 2; }
};

// Returns a detached row that owns its children. The view holds plain pointers to their
// components, which stay valid when the unique_ptr moves, because the objects themselves stay
// where they are.
inline std::unique_ptr<engine::GameObject> MakeShopRow() {
    auto row = std::make_unique<engine::GameObject>("Row");
    auto& view = row->AddComponent<ShopElementItemController>();
    auto text = [&](const char* name) { return &row->AddChild(name).AddComponent<engine::Text>(); };
    auto image = [&](const char* name) { return &row->AddChild(name).AddComponent<engine::Image>(); };
    view.LevelSlider = image("LevelSlider");
    view.Name = text("Name");
    view.Price = text("Price");
    view.Level = text("Level");
    view.NextLevel = text("NextLevel");
    view.Multiplier = text("Multiplier");
    view.ProduceTopText = text("ProduceTopText");
    view.ProduceBottomText = text("ProduceBottomText");
    view.BuyType = image("BuyType");
    view.ProduceTopCurrencyImage = image("ProduceTopCurrencyImage");
    view.ProduceTopMethodImage = image("ProduceTopMethodImage");
    view.ProduceBottomCurrencyImage = image("ProduceBottomCurrencyImage");
    view.ProduceBottomMethodImage = image("ProduceBottomMethodImage");
    view.BuyButton = &row->AddChild("BuyButton").AddComponent<engine::Button>();
    return row;
}

class ShopFixture : public FakeClockScene {
protected:
    ShopScreenUIMechanics* mechanics = nullptr;
    engine::AudioSource* buySound = nullptr;
    FakeShopScreen* shop = nullptr;
    ShopElementController* producers = nullptr;
    UpgradeElementController* upgrades = nullptr;
    ManagerElementController* mixers = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        // The names matter: Row and the shop's mechanics find the panels by them.
        for (const char* panel : {"Content", "UpgradeContent", "ManagerContent"}) scene->AddRoot(panel);
        for (const char* path : {"Prefab/BuyShop1Panel", "Prefab/ShopUpgradePanel", "Prefab/ShopManagePanel"})
            scene->RegisterPrefab(path, MakeShopRow);
        engine::GameObject& logic = scene->AddRoot("UIMechanicsObject");
        mechanics = &logic.AddComponent<ShopScreenUIMechanics>();
        buySound = &logic.AddComponent<engine::AudioSource>();
        mechanics->MenuSounds = buySound;
        engine::GameObject& shopObject = scene->AddRoot("ShopScreen");
        shop = &shopObject.AddComponent<FakeShopScreen>();
        shop->label = &shopObject.AddChild("MultiplierLabel").AddComponent<engine::Text>();
        shop->label->text = "x1";
        mechanics->shopScreenUI = shop;
        engine::GameObject& controllers = scene->AddRoot("Controllers");
        producers = &controllers.AddComponent<ShopElementController>();
        upgrades = &controllers.AddComponent<UpgradeElementController>();
        mixers = &controllers.AddComponent<ManagerElementController>();
        scene->Begin();
    }

    // Fetched anew on each call, since the current record can be replaced.
    SaveData& record() { return SaveData::current(); }

    // Builds the three catalogues and their rows as the start-up does.
    void StartCatalogues() {
        // Each call takes the record's own table and stores the one returned. The numbers 0, 1 and
        // 2 follow the page order of FakeShopScreen.
        record().shopElements = producers->StartElementController(record().shopElements, 0);
        record().upgradeElements = upgrades->StartElementController(record().upgradeElements, 1);
        record().managerElements = mixers->StartElementController(record().managerElements, 2);
    }

    // Position counts the panel's children from 0, and at() throws past the last one; the panel
    // itself must exist.
    ShopElementItemController& Row(const char* panel, std::size_t position) {
        return *scene->Find(panel)->children().at(position)->GetComponent<ShopElementItemController>();
    }

    // Buying reads the record while the rows read the label, so both are set to keep the shown and
    // the charged price on the same batch.
    void SetMultiplier(const char* multiplier) {
        record().ShopMultiplier = multiplier;
        shop->label->text = multiplier;
    }
};

}  // namespace bakehouse::testing
