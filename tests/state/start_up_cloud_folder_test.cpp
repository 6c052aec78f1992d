// The start-up end to end over the local game-services client and real folders: two
// devices share one cloud folder, as when a sync tool mirrors it.

#include <gtest/gtest.h>

#include <fstream>

#include "services/local_game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/scene_fixture.hpp"
#include "support/start_up_scene.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

class CloudFolderStartTest : public testing::SceneFixture {
protected:
    testing::TempFolder cloud;
    testing::TempFolder otherDevice;
    std::unique_ptr<testing::StartUpScene> objects;

    // Launches the game as the launcher does, with the shared cloud folder, and plays
    // until the game screen shows.
    void StartGame() {
        GameServices::UseClient(std::make_shared<LocalGameServicesClient>(cloud.path()));
        objects = std::make_unique<testing::StartUpScene>(*scene);
        scene->Begin();
        Run(4);
        ASSERT_TRUE(objects->GameScreenShown());
    }
    void SwitchToDevice(const fs::path& deviceData) {
        objects.reset();
        scene.reset();
        engine::ResetProcessState();
        engine::DataFolder::Set(deviceData);
        scene = std::make_unique<engine::Scene>(clock);
    }
};

TEST_F(CloudFolderStartTest, ARecordSavedToTheCloudIsChosenAtTheNextStartWhenItPlayedLonger) {
    StartGame();
    ASSERT_TRUE(GameServices::Client().IsAuthenticated());
    SaveData::current().CookieCount = 777;
    SaveData::current().playTimeLocal = 900;
    Run(1.2);  // the autosave at 5 s, and its commit two frames later (after the open and the read)
    ASSERT_TRUE(fs::exists(cloud.path() / "Dunkary.save"));
    std::ifstream description(cloud.path() / "Dunkary.description");
    std::string text((std::istreambuf_iterator<char>(description)), {});
    EXPECT_EQ(text.rfind("Last save : 12/23/2026 ", 0), 0u) << text;

    SwitchToDevice(otherDevice.path());
    auto shorterPlay = testing::PlayedRecord(5);
    shorterPlay->playTimeLocal = 100;
    ASSERT_TRUE(SerializationManager::Save("Save", *shorterPlay));
    StartGame();
    EXPECT_EQ(SaveData::current().CookieCount, 777);
    EXPECT_EQ(SaveData::current().playTimeLocal, 900);
    Run(1.1);
    EXPECT_EQ(SerializationManager::Load("Save")->CookieCount, 777) << "the chosen record is saved on this device";
}

TEST_F(CloudFolderStartTest, ASignOutHoldsAtTheNextStartAndTheLocalSaveCarriesOn) {
    StartGame();
    SaveData::current().CookieCount = 10;
    PlayServices::Instance()->SignOut();
    Run(1);
    EXPECT_FALSE(fs::exists(cloud.path() / "Dunkary.save"));

    SwitchToDevice(dataFolder.path());
    StartGame();
    EXPECT_FALSE(GameServices::Client().IsAuthenticated());
    EXPECT_EQ(SaveData::current().CookieCount, 10);
    EXPECT_FALSE(fs::exists(cloud.path() / "Dunkary.save"));
}

}  // namespace
}  // namespace bakehouse
