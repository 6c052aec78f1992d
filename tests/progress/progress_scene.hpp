#pragma once
// A small scene for the progress screens: the logic object, the two row panels and row
// templates wired like the game's, on the fake engine clock.

#include <memory>

#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_element_item_controller.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"

namespace bakehouse::testing {

template <typename View>
std::unique_ptr<engine::GameObject> MakeRow(const char* name) {
    auto row = std::make_unique<engine::GameObject>(name);
    auto& view = row->AddComponent<View>();
    auto text = [&](const char* child) { return &row->AddChild(child).AddComponent<engine::Text>(); };
    if constexpr (requires { view.AchievementName; }) {
        view.AchievementName = text("Name");
        view.AchievementDescription = text("Description");
        view.AchievementProgressText = text("ProgressText");
        view.AchievementButtonText = text("ButtonText");
        view.AchievementProgress = &row->AddChild("Progress").AddComponent<engine::Slider>();
    } else {
        view.EventName = text("Name");
        view.EventDescription = text("Description");
        view.EventProgressText = text("ProgressText");
        view.EventButtonText = text("ButtonText");
        view.EventProgress = &row->AddChild("Progress").AddComponent<engine::Slider>();
    }
    view.GetButton = &row->AddChild("Button").AddComponent<engine::Button>();
    return row;
}

struct ProgressScene {
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    engine::GameObject& mechanicsObject = scene.AddRoot("UIMechanicsObject");
    engine::AudioSource& claimSound = mechanicsObject.AddComponent<engine::AudioSource>();
    AchievementElementController& achievementController = mechanicsObject.AddComponent<AchievementElementController>();
    AchievementScreenUIMechanics& achievementMechanics = mechanicsObject.AddComponent<AchievementScreenUIMechanics>();
    engine::GameObject& achievementContent = scene.AddRoot("AchievementContent");

    ProgressScene() {
        engine::ResetProcessState();
        achievementMechanics.MenuSounds = &claimSound;
        scene.RegisterPrefab("Prefab/Achievement1Panel",
                             [] { return MakeRow<AchievementElementItemController>("Achievement1Panel"); });
        scene.Begin();
    }
    ~ProgressScene() { engine::ResetProcessState(); }

    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
    AchievementElementItemController& AchievementRow(std::size_t position) const {
        return *achievementContent.GetComponentsInChildren<AchievementElementItemController>().at(position);
    }
};

}  // namespace bakehouse::testing
