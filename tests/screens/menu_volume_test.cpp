/*
 * Checks how a saved level of 0, 1 or 2 turns into the volumes of twelve audio sources and the
 * choice of one out of three images. InitializeSavedVolume applies the level held in SaveData,
 * while ToggleVolumeOnClick steps it and writes it back, and the tests compare the whole set of
 * volumes after each call. Full level has two expected sets, because start-up and the button give
 * different volumes to the first two sources.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "state/save_data.hpp"
#include "support/fake_clock_scene.hpp"

namespace bakehouse {
namespace {

struct MenuVolumeTest : testing::FakeClockScene {
    MenuScreenUIMechanics* sound = nullptr;

    void SetUp() override {
        FakeClockScene::SetUp();
        engine::GameObject& root = scene->AddRoot("Menu");
        sound = &root.AddComponent<MenuScreenUIMechanics>();
        for (int i = 0; i < 3; ++i)
            sound->VolumeImages.emplace_back(&root.AddChild("Volume" + std::to_string(i)).AddComponent<engine::Image>());
        // A separate source for each field, so a volume set on the wrong one shows up in the
        // comparison.
        for (auto field : Fields()) (sound->*field) = &root.AddChild("Audio").AddComponent<engine::AudioSource>();
        scene->Begin();
    }
    // Wiring and reading both go through this list, and the expected vectors below follow its
    // order. A field added or moved here needs the same change in each of them.
    static std::vector<engine::Ref<engine::AudioSource> MenuScreenUIMechanics::*> Fields() {
        using M = MenuScreenUIMechanics;
        return {&M::OpenAudio,  &M::BuyAudio,   &M::SellCookieAudio, &M::BGMAudio, &M::CookieAudio,  &M::ButtonBuy1,
                &M::ButtonBuy2, &M::ButtonBuy3, &M::ChangeTab,       &M::LevelUp,  &M::Notification, &M::OpenWindow};
    }
    std::vector<float> Volumes() const {
        std::vector<float> volumes;
        for (auto field : Fields()) volumes.push_back((sound->*field)->volume());
        return volumes;
    }
    std::vector<bool> ShownImages() const {
        std::vector<bool> shown;
        for (const auto& image : sound->VolumeImages) shown.push_back(image->enabled);
        return shown;
    }
};

// Differs from FullByButton only in OpenAudio and BuyAudio, which get 0.75 here and 1 there.
const std::vector<float> FullAtStartUp{0.75f, 0.75f, 0.2f, 0.05f, 1, 1, 1, 1, 1, 0.1f, 0.1f, 0.15f};
const std::vector<float> FullByButton{1, 1, 0.2f, 0.05f, 1, 1, 1, 1, 1, 0.1f, 0.1f, 0.15f};
// Half of FullByButton entry by entry, such as 0.2 to 0.1 and 0.05 to 0.025. The first two are
// half of 1, not half of 0.75.
const std::vector<float> HalfLevel{0.5f, 0.5f, 0.1f, 0.025f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.05f, 0.05f, 0.075f};
const std::vector<float> Muted(12, 0.0f);

TEST_F(MenuVolumeTest, TheSavedLevelIsAppliedAtStartUp) {
    struct Case {
        int level;
        std::vector<float> volumes;
        std::vector<bool> images;
    };
    // The cases run on the same component, so each one must also switch off the image that the
    // case before it showed.
    for (const Case& c : {Case{2, FullAtStartUp, {false, true, false}}, Case{1, HalfLevel, {false, false, true}},
                          Case{0, Muted, {true, false, false}}}) {
        SaveData::current().volume = c.level;
        sound->InitializeSavedVolume();
        EXPECT_EQ(Volumes(), c.volumes) << "level " << c.level;
        EXPECT_EQ(ShownImages(), c.images) << "level " << c.level;
    }
}

TEST_F(MenuVolumeTest, TheButtonStepsFullMuteHalfFullAndTheLevelIsKept) {
    SaveData::current().volume = 2;
    sound->InitializeSavedVolume();

    // From full the button goes to mute and not to half: the level runs 2, 0, 1, 2.
    sound->ToggleVolumeOnClick();
    EXPECT_EQ(SaveData::current().volume, 0);
    EXPECT_EQ(Volumes(), Muted);
    EXPECT_EQ(ShownImages(), (std::vector<bool>{true, false, false}));

    sound->ToggleVolumeOnClick();
    EXPECT_EQ(SaveData::current().volume, 1);
    EXPECT_EQ(Volumes(), HalfLevel);

    sound->ToggleVolumeOnClick();
    EXPECT_EQ(SaveData::current().volume, 2);
    EXPECT_EQ(Volumes(), FullByButton);
    EXPECT_EQ(ShownImages(), (std::vector<bool>{false, true, false}));

    // The next start applies the stored full level with the quieter interface sounds.
    sound->InitializeSavedVolume();
    EXPECT_EQ(Volumes(), FullAtStartUp);
}

TEST_F(MenuVolumeTest, AStoredLevelOutsideTheThreeChangesNothing) {
    SaveData::current().volume = 7;
    sound->InitializeSavedVolume();
    sound->ToggleVolumeOnClick();
    EXPECT_EQ(SaveData::current().volume, 7);
    // The sources keep the 1.0 they had before, and the three images all stay enabled, since
    // neither call picks one for level 7.
    EXPECT_EQ(Volumes(), std::vector<float>(12, 1.0f));
    EXPECT_EQ(ShownImages(), (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace bakehouse
