// The whole scene when the record comes in during play or cannot be kept: an imported
// bonus runs as one read at start-up does, and a game that cannot save says so on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "economy/power_up.hpp"
#include "engine/desktop.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "screens/game_screen_ui.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/playable_ranges.hpp"
#include "state/player_properties.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using testing::WriteBytes;

class RecordInPlay : public testing::SceneFixture {
protected:
    void Start() {
        BuildScene(*scene);
        scene->Begin();
        Run(6);  // start-up, and the first autosave
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
    }
    const std::string& PillText() const { return scene->FindObjectOfType<GameScreenUI>()->AdTimer->text; }
    engine::Button& Pill() const { return *scene->FindObjectOfType<GameScreenUI>()->AdBonusButtonButton; }
    const std::string& BannerText() const {
        return scene->Find("AchievementText")->GetComponent<engine::Text>()->text;
    }
};

TEST_F(RecordInPlay, AnImportedBonusCountsDownShowsAndIsNotReplacedByAPress) {
    Start();
    ASSERT_EQ(PillText(), "x2 Bonus Ready!");
    auto imported = testing::PlayedRecord(100);
    imported->PowerUp = DoughBonus;
    imported->PowerUpActivatedTime = PlayerProperties::GetCurrentTimeInSeconds() - 300;
    const int activated = imported->PowerUpActivatedTime;
    engine::Desktop::SetClipboardText(EncodeSaveText(EncodeSaveData(*imported)));
    auto* settings = scene->FindObjectOfType<SettingsScreenUIMechanics>();
    settings->OnClick_Import();
    settings->OnClick_Import();  // the confirmation
    Run(1);
    EXPECT_EQ(SaveData::current().PowerUp, DoughBonus);
    EXPECT_EQ(PillText().find("Ready"), std::string::npos) << PillText();
    EXPECT_NE(PillText().find("09:5"), std::string::npos) << "ten minutes left, counting down: " << PillText();

    Pill().Click();
    Run(1);
    EXPECT_EQ(SaveData::current().PowerUp, DoughBonus) << "the running bonus is not replaced";
    EXPECT_EQ(SaveData::current().PowerUpActivatedTime, activated);

    for (int second = 0; second < 600; ++second) Step(1);
    EXPECT_EQ(SaveData::current().PowerUp, NoBonus);
    EXPECT_EQ(PillText(), "x2 Bonus Ready!");
}

// Something other than the game's lock file where the lock lives: the game plays, says once
// why it does not save, and writes nothing.
TEST_F(RecordInPlay, AGameThatMayNotSaveSaysSoOnTheBannerOnce) {
    const testing::TempFolder elsewhere;
    fs::create_symlink(elsewhere.path() / "lock", dataFolder.path() / "bakehouse.lock");
    Start();
    EXPECT_EQ(BannerText(), "Another copy of the game is running: this one does not save.");
    Run(3);  // the banner's slide is over
    scene->Find("AchievementText")->GetComponent<engine::Text>()->text = "";
    Run(12);  // two more autosaves
    EXPECT_EQ(BannerText(), "") << "said once";
    EXPECT_FALSE(fs::exists(dataFolder.path() / "saves" / "Save.save"));
    EXPECT_TRUE(SerializationManager::NeverSaved());
}

// A save that is there but cannot be read, with no backup: the game plays without saving
// over it, and says why.
TEST_F(RecordInPlay, AnUnreadableSaveWithNoBackupIsLeftAloneAndTheBannerSaysWhy) {
    const fs::path save = dataFolder.path() / "saves" / "Save.save";
    fs::create_directories(save.parent_path());
    // Reads of this process's memory at address 0 fail with an input-output error.
    fs::create_symlink("/proc/self/mem", save);
    Start();
    EXPECT_EQ(BannerText(),
              "Your save cannot be read: this game plays without saving over it.");
    SaveData::current().CookieCount = 5;
    Run(6);
    EXPECT_TRUE(fs::is_symlink(save));
    EXPECT_EQ(testing::Names(save.parent_path()), std::vector<std::string>{"Save.save"});
}

// Chips near the largest double make every rate overflow: the totals saturate at the
// largest double, nothing infinite is saved, and the next start takes the save whole.
TEST_F(RecordInPlay, ARecordThatPlaysIntoInfinityStaysTheLargestAmountAndLoadsWhole) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    auto rich = testing::PlayedRecord(1);
    rich->prestigeChips = kLargest / 2;
    rich->CookieCount = kLargest;
    rich->CookieDoughCount = kLargest / 2;
    ASSERT_TRUE(testing::PlantSave(dataFolder.path(), *rich));
    Start();
    Run(8);
    const SaveData& record = SaveData::current();
    EXPECT_EQ(record.CookieCount, kLargest);
    EXPECT_TRUE(std::isfinite(record.CookiePerSecond));
    EXPECT_TRUE(std::isfinite(record.CookieDoughCount) && record.CookieDoughCount >= 0);
    SaveRepairs repairs;
    const auto saved = DecodePlayableSave(
        testing::FileBytes(SerializationManager::SavePath("Save")), nullptr, &repairs);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(repairs.empty() && repairs.corrected.empty()) << repairs.Describe();
    EXPECT_EQ(saved->CookieCount, kLargest);
    for (const std::string& name : testing::Names(dataFolder.path() / "saves"))
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

// A dropped file larger than any save (and its text) can be is refused by its size, before
// a byte of it is read.
TEST_F(RecordInPlay, ADroppedFileLargerThanASaveIsRefusedUnread) {
    Start();
    const fs::path dropped = dataFolder.path() / "huge.save";
    WriteBytes(dropped, EncodeSaveData(*testing::PlayedRecord(3)));
    fs::resize_file(dropped, kLongestSaveText + 1);
    const double cookies = SaveData::current().CookieCount;
    engine::Desktop::Dropped({dropped, std::nullopt});
    const auto* settings = scene->FindObjectOfType<SettingsScreenUIMechanics>();
    EXPECT_FALSE(settings->IsImportWaiting());
    bool refusedBySize = false;
    for (const auto& entry : log.entries())
        refusedBySize = refusedBySize || entry.line.find("is larger than " + std::to_string(kLongestSaveText) +
                                                         " bytes") != std::string::npos;
    EXPECT_TRUE(refusedBySize);
    EXPECT_EQ(SaveData::current().CookieCount, cookies);
}

}  // namespace
}  // namespace bakehouse
