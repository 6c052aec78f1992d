#pragma once
// The whole game scene after start-up, on the fake clocks, played by taps on its objects
// through the pointer path.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "scene/build_scene.hpp"
#include "screens/menu_screen_ui.hpp"
#include "state/application_start.hpp"
#include "support/scene_fixture.hpp"
#include "support/tap.hpp"

namespace bakehouse::testing {

class PlayedScene : public SceneFixture {
protected:
    MenuScreenUI* menu = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        StartTheGame();
    }
    // The game started again over the same data folder, as after a restart: the process's
    // state reset, the scene built and begun, nothing run yet.
    void BeginAfresh() {
        scene.reset();
        engine::ResetProcessState();
        engine::DataFolder::Set(dataFolder.path());
        engine::Time::UseWallClock(wall);
        scene = std::make_unique<engine::Scene>(clock);
        BuildScene(*scene);
        scene->Begin();
    }
    // A fresh scene over the data folder, run until start-up has ended.
    void StartTheGame() {
        scene = std::make_unique<engine::Scene>(clock);
        BuildScene(*scene);
        scene->Begin();
        Run(5);
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
        menu = scene->FindObjectOfType<MenuScreenUI>();
        ASSERT_NE(menu, nullptr);
    }

    void Tap(const std::string& name) {
        const engine::GameObject* object = scene->Find(name);
        ASSERT_NE(object, nullptr) << name;
        TapCentreOf(*scene, *object);
    }
    // The close button of the canvas `canvas`.
    void TapClose(const std::string& canvas) {
        const engine::GameObject* close = scene->Find(canvas)->FindChild("CloseButton");
        ASSERT_NE(close, nullptr) << canvas;
        TapCentreOf(*scene, *close);
    }
    bool Shown(const std::string& canvas) const {
        const engine::GameObject* object = scene->Find(canvas);
        return object && object->GetComponent<engine::Canvas>()->enabled;
    }
};

}  // namespace bakehouse::testing
