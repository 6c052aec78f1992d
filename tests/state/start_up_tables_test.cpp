/*
 * Plays the start-up with a local save and checks how its tables are merged with the game's own
 * and listed on screen. The fixture builds the start-up scene, adds the panels and row prefabs,
 * and hands four table controllers to ApplicationStart, all before the scene begins. The test then
 * steps the clock across the moment of starting and compares the record in force with the rows
 * under each panel.
 */
#include <gtest/gtest.h>

#include "economy/shop_element_item_controller.hpp"
#include "economy/store_element_controller.hpp"
#include "progress/statistic_element_controller.hpp"
#include "progress/statistic_element_item_controller.hpp"
#include "state/application_start.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"
#include "support/sample_record.hpp"
#include "support/start_up_scene.hpp"

namespace bakehouse {
namespace {

// Builds a bare prefab: one object with only the view component that the row needs.
template <typename View>
std::unique_ptr<engine::GameObject> Row() {
    auto row = std::make_unique<engine::GameObject>("Row");
    row->AddComponent<View>();
    return row;
}

class StartUpTablesTest : public testing::GameServicesScene {
protected:
    std::unique_ptr<testing::StartUpScene> objects;

    void SetUp() override {
        // Must come first, since the lines below use the scene and the client.
        GameServicesScene::SetUp();
        // Sign-in is refused, so the record under test comes from the local save.
        client->signInAnswer = testing::FakeGameServicesClient::SignInAnswer::Refuse;
        objects = std::make_unique<testing::StartUpScene>(*scene);
        for (const char* panel : {"Content", "UpgradeContent", "ManagerContent", "StatisticContent"})
            scene->AddRoot(panel);
        for (const char* path : {"Prefab/BuyShop1Panel", "Prefab/ShopUpgradePanel", "Prefab/ShopManagePanel"})
            scene->RegisterPrefab(path, Row<ShopElementItemController>);
        scene->RegisterPrefab("Prefab/StatisticsPanel", Row<StatisticElementItemController>);
        engine::GameObject& controllers = scene->AddRoot("Controllers");
        // Find's result is used unchecked, so the StartUpScene above has to exist by now.
        auto* start = scene->Find("ApplicationStart")->GetComponent<ApplicationStart>();
        start->shopElementController = &controllers.AddComponent<ShopElementController>();
        start->upgradeElementController = &controllers.AddComponent<UpgradeElementController>();
        start->managerElementController = &controllers.AddComponent<ManagerElementController>();
        start->statisticElementController = &controllers.AddComponent<StatisticElementController>();
    }
    // Counts a panel's direct children, one for each listed row; the panel must exist.
    std::size_t Rows(const char* panel) { return scene->Find(panel)->children().size(); }
};

TEST_F(StartUpTablesTest, TheSavedTablesAreMergedAndListedBeforeTheGameStarts) {
    ASSERT_TRUE(SerializationManager::Save("Save", *testing::PlayedRecord(100, 10)));
    scene->Begin();
    // Stops at 0.9 s, just short of the start, to show that nothing is listed early; the next step
    // of 0.1 s reaches it.
    Run(0.9);
    EXPECT_FALSE(ApplicationStart::isApplicationStarted);
    EXPECT_EQ(Rows("Content"), 0u);

    Step(0.1);
    ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    const SaveData& record = SaveData::current();
    // The save was made with 10 shop rows and the game has 15, so the merge keeps the saved levels
    // at indexes 0 to 9 and adds the rest. Index 9 therefore still has level 109, while index 10,
    // the first one added, starts at 0.
    ASSERT_EQ(record.shopElements->size(), 15u);
    EXPECT_EQ(record.shopElements->at(9)->Level, 109) << "saved levels are kept";
    EXPECT_EQ(record.shopElements->at(9)->Name, "Bakery Mgr.") << "names come from the game";
    EXPECT_EQ(record.shopElements->at(10)->Level, 0);
    EXPECT_EQ(record.upgradeElements->size(), 6u);
    EXPECT_EQ(record.managerElements->size(), 17u);
    ASSERT_EQ(record.statisticElements->size(), 10u);
    EXPECT_EQ(record.statisticElements->at(0)->StatisticProgress, 100);
    EXPECT_EQ(record.statisticElements->at(0)->StatisticName, "Cookies clicked");
    EXPECT_EQ(Rows("Content"), 15u);
    EXPECT_EQ(Rows("UpgradeContent"), 6u);
    EXPECT_EQ(Rows("ManagerContent"), 17u);
    EXPECT_EQ(Rows("StatisticContent"), 10u);

    // Five more seconds give a repeated initialisation time to show itself as extra rows.
    Run(5);
    EXPECT_EQ(Rows("Content"), 15u) << "initialisation runs once";
}

}  // namespace
}  // namespace bakehouse
