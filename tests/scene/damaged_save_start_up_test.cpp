// The whole scene as the launcher builds it, started on a save a player's disk, a copy or
// a tamperer has spoiled: what the game keeps, what it plays on, and what it shows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "services/local_game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/kept_games.hpp"
#include "state/serialization_manager.hpp"
#include "support/save_bytes.hpp"
#include "support/scene_fixture.hpp"
#include "support/kept_games.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

class DamagedSaveStartUpTest : public testing::SceneFixture {
protected:
    testing::TempFolder cloud;
    fs::path saves;

    void SetUp() override {
        SceneFixture::SetUp();
        saves = dataFolder.path() / "saves";
    }

    // A late game, saved a minute before the start.
    static std::shared_ptr<SaveData> LateGame() {
        auto record = std::make_shared<SaveData>();
        record->IsNewUser = false;
        record->CookieCount = 4.5e9;
        record->CookieDoughCount = 2.5e8;
        record->CookiePerSecond = 1.2e5;
        record->Level = 38;
        record->LevelExp = 10;
        record->playTimeLocal = 90000;
        record->LastSavedTime = static_cast<int>(kWallStart) - 60;
        record->prestigeChips = 40;
        return record;
    }

    void StartGame(bool signedIn = false) {
        if (signedIn) {
            GameServices::UseClient(std::make_shared<LocalGameServicesClient>(cloud.path()));
        } else {
            // Signing in fails when the cloud folder cannot be made: a file stands in its way.
            testing::WriteBytes(cloud.path() / "blocked", {});
            GameServices::UseClient(std::make_shared<LocalGameServicesClient>(cloud.path() / "blocked"));
        }
        BuildScene(*scene);
        scene->Begin();
        Run(5);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    }

    bool Logged(const std::string& part) const {
        for (const auto& entry : log.entries())
            if (entry.line.find(part) != std::string::npos) return true;
        return false;
    }
    template <typename Widget>
    Widget* WidgetNamed(const char* name) const {
        engine::GameObject* object = scene->Find(name);
        return object ? object->GetComponent<Widget>() : nullptr;
    }
};

// One flipped bit in a member name used to reset the member silently and let the next
// autosave overwrite the only copy.
TEST_F(DamagedSaveStartUpTest, AFlippedBitInAMemberNameKeepsTheFileAsideBeforeAnyAutosave) {
    std::vector<std::uint8_t> bytes = EncodeSaveData(*LateGame());
    ASSERT_TRUE(testing::FlipLastBitOfName(bytes, "CookieDoughCount"));
    testing::WriteBytes(saves / "Save.save", bytes);
    StartGame();
    Run(6);  // past an autosave
    const auto kept = KeptGames::List(saves / "replaced");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testing::FileBytes(kept.front()), bytes);
    EXPECT_TRUE(Logged("the unknown member \"CookieDoughCounu\" of SaveData"));
    EXPECT_GE(SaveData::current().CookieCount, 4.5e9) << "what the file held is played on";
    EXPECT_EQ(SaveData::current().Level, 38);
}

TEST_F(DamagedSaveStartUpTest, ADamagedSaveGivesWayToTheNewestGoodBackup) {
    ASSERT_TRUE(SerializationManager::Save("Save", *LateGame()));
    std::vector<std::uint8_t> bytes = testing::FileBytes(saves / "Save.save");
    ASSERT_TRUE(testing::FlipLastBitOfName(bytes, "ShopElement") || testing::FlipLastBitOfName(bytes, "CookieCount"));
    testing::WriteBytes(saves / "Save.save", bytes);
    StartGame();
    EXPECT_GE(SaveData::current().CookieCount, 4.5e9) << "the backup's cookies, not a new game's";
    EXPECT_TRUE(Logged("The game goes on from the backup"));
    EXPECT_EQ(testing::KeptReasons(saves / "replaced"), std::vector<std::string>{"damaged"});
}

// A Level of -9.43e131 made the level-up fire on every pass, the bar show 0/0 and the
// star a 133-digit number; a stamp of 0 credited 57 years of production, and an
// activation far in the future kept the bonus running for 11 years.
TEST_F(DamagedSaveStartUpTest, HostileValuesAreClampedAndTimesOutsideTheClockAreUnknown) {
    auto hostile = LateGame();
    hostile->Level = -9.43e131;
    hostile->LevelExp = std::numeric_limits<double>::quiet_NaN();
    hostile->CookieDoughCount = -std::numeric_limits<double>::infinity();
    hostile->LastSavedTime = 0;
    hostile->PowerUp = 0;
    hostile->PowerUpActivatedTime = static_cast<int>(kWallStart) + 11 * 365 * 86400;
    hostile->LoginStreak = std::numeric_limits<int>::max();
    hostile->LoginStreakRecorded = "12/22/2026";
    hostile->DailyTime = "12/22/2026";
    testing::WriteBytes(saves / "Save.save", EncodeSaveData(*hostile));
    StartGame();
    Run(3);
    const SaveData& record = SaveData::current();
    EXPECT_EQ(record.Level, 1) << "no level-up on every pass";
    EXPECT_EQ(record.LoginStreak, std::numeric_limits<int>::max()) << "a new day holds the streak at its largest";
    EXPECT_LT(record.CookieCount, 4.5e9 + 1e8) << "no decades of offline production";
    EXPECT_EQ(record.PowerUp, 4) << "the far-future bonus has ended";
    EXPECT_TRUE(std::isfinite(record.CookieDoughCount));
    const auto* bar = WidgetNamed<engine::Slider>("LevelSlider");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(std::isfinite(bar->normalized()));
    const auto* levelText = WidgetNamed<engine::Text>("LevelText");
    ASSERT_NE(levelText, nullptr);
    EXPECT_LT(levelText->text.size(), 12u) << levelText->text;
    EXPECT_TRUE(Logged("SaveData.Level -9.43e+131 -> 1"));
}

// A cloud copy whose tables were damaged, or whose play time is not a number, used to beat
// an intact local save with a smaller play time, and its tables were then lost on both sides.
struct CloudSpoil {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>& bytes);
};

class DamagedCloudCopy : public DamagedSaveStartUpTest, public ::testing::WithParamInterface<CloudSpoil> {};

TEST_P(DamagedCloudCopy, NeverReplacesAReadableLocalSaveAndIsKeptAside) {
    auto local = LateGame();
    ASSERT_TRUE(SerializationManager::Save("Save", *local));
    auto cloudRecord = LateGame();
    cloudRecord->CookieCount = 1;
    cloudRecord->playTimeLocal = 500000;
    std::vector<std::uint8_t> bytes = EncodeSaveData(*cloudRecord);
    GetParam().spoil(bytes);
    testing::WriteBytes(cloud.path() / "Dunkary.save", bytes);

    StartGame(true);
    ASSERT_TRUE(GameServices::Client().IsAuthenticated());
    Run(6);  // past an autosave, which commits the local record to the cloud
    EXPECT_GE(SaveData::current().CookieCount, 4.5e9) << "the local record is in force";
    const auto kept = KeptGames::List(cloud.path() / "conflicts");
    ASSERT_EQ(kept.size(), 1u) << "kept once, not again by the commit that replaces it";
    EXPECT_EQ(testing::FileBytes(kept.front()), bytes);
    EXPECT_TRUE(Logged("The cloud copy had to be repaired"));
    EXPECT_GE(testing::DecodeFile(cloud.path() / "Dunkary.save")->CookieCount, 4.5e9);
}

INSTANTIATE_TEST_SUITE_P(
    Spoils, DamagedCloudCopy,
    ::testing::Values(CloudSpoil{"FlippedMemberName",
                                 [](std::vector<std::uint8_t>& bytes) {
                                     ASSERT_TRUE(testing::FlipLastBitOfName(bytes, "CookieDoughCount"));
                                 }},
                      CloudSpoil{"NotANumberPlayTime",
                                 [](std::vector<std::uint8_t>& bytes) {
                                     auto record = DecodeSaveData(bytes);
                                     const double nan = std::numeric_limits<double>::quiet_NaN();
                                     bytes = testing::EncodeWithRawDoubles(*record, {{&SaveData::playTimeLocal, nan}});
                                 }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bakehouse
