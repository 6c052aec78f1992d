#pragma once
// The objects the start-up drives, as the game's scene holds them: the two services
// singletons, the loading and game canvases, the controls that wait for a ready game, and
// ApplicationStart itself.

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "services/play_services.hpp"
#include "services/save_manager.hpp"
#include "state/application_start.hpp"

namespace bakehouse::testing {

struct StartUpScene {
    engine::Canvas* gameCanvas = nullptr;
    engine::Canvas* loadingCanvas = nullptr;
    std::vector<engine::Button*> waitingButtons;

    explicit StartUpScene(engine::Scene& scene) {
        scene.AddRoot("PlayServices").AddComponent<PlayServices>().enabledSaveGame = true;
        scene.AddRoot("SaveManager").AddComponent<SaveManager>();
        gameCanvas = &scene.AddRoot("GameCanvas").AddComponent<engine::Canvas>();
        gameCanvas->enabled = false;
        loadingCanvas = &scene.AddRoot("LoadingCanvas").AddComponent<engine::Canvas>();
        for (const char* name : {"ShopButton", "MenuButton", "AdTimedPowerUpPanel"}) {
            auto& button = scene.AddRoot(name).AddComponent<engine::Button>();
            button.interactable = false;
            waitingButtons.push_back(&button);
        }
        scene.AddRoot("ApplicationStart").AddComponent<ApplicationStart>();
    }

    bool GameScreenShown() const {
        bool pressable = true;
        for (const engine::Button* button : waitingButtons) pressable = pressable && button->interactable;
        return gameCanvas->enabled && !loadingCanvas->enabled && pressable;
    }
};

}  // namespace bakehouse::testing
