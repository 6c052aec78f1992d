/*
 * Builds the whole game scene and checks its state right after Begin, before any start-up logic
 * has switched canvases. The tests find objects by name, so the names given by BuildScene are part
 * of what is checked. Only the loading cookie test moves the clock.
 */
#include "scene/build_scene.hpp"

#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

struct BuildSceneTest : ::testing::Test {
    engine::FakeEngineClock clock;
    // The scene takes the clock in its constructor, so clock must stay declared above it: members
    // are constructed in that order and destroyed in reverse.
    engine::Scene scene{clock};
    void SetUp() override {
        BuildScene(scene);
        scene.Begin();
    }
    engine::Canvas& CanvasOf(const char* name) {
        engine::GameObject* object = scene.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<engine::Canvas>();
    }
};

TEST_F(BuildSceneTest, TheLoadingCanvasShowsUntilStartUpSwitchesToTheGameCanvas) {
    EXPECT_TRUE(CanvasOf("LoadingCanvas").enabled);
    EXPECT_FALSE(CanvasOf("GameCanvas").enabled);
    EXPECT_GT(CanvasOf("LoadingCanvas").sortOrder, CanvasOf("GameCanvas").sortOrder);
    for (const char* name : {"ShopButton", "MenuButton", "AdTimedPowerUpPanel"}) {
        engine::GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_NE(object->GetComponent<engine::Button>(), nullptr) << name;
        // The buttons exist from the start but cannot be pressed while the game is still loading.
        EXPECT_FALSE(object->GetComponent<engine::Button>()->interactable) << name;
    }
    ASSERT_NE(scene.Find("BGCanvasImageMiddle"), nullptr);
}

TEST_F(BuildSceneTest, TheBigCookieIsAButtonAboveTheMiddleOfTheGameCanvas) {
    engine::GameObject* cookie = scene.Find("MakeCookieButton");
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(cookie->parent(), scene.Find("GameCanvas"));
    EXPECT_EQ(cookie->transform.localPosition, (engine::Vec3{0, 30, 0}));
    EXPECT_NE(cookie->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(cookie->GetComponent<engine::Image>()->sprite, "cookie");
}

TEST_F(BuildSceneTest, TheLoadingCookieTurnsUntilTheLoadingCanvasIsSwitchedOff) {
    engine::GameObject* cookie = scene.Find("LoadingCookie");
    ASSERT_NE(cookie, nullptr);
    // Counted while the cookie is turning, so that the drop by one at the end can be put down to
    // its routine alone.
    const std::size_t routines = scene.scheduler().RunningCount();
    const float before = cookie->transform.localEulerAngles.z;
    clock.Advance(0.5);
    scene.Update();
    EXPECT_NE(cookie->transform.localEulerAngles.z, before);

    // Nothing stops the routine directly. It ends by itself in the next update after the canvas is
    // disabled, which is why the clock moves once more before the count.
    CanvasOf("LoadingCanvas").enabled = false;
    clock.Advance(0.5);
    scene.Update();
    EXPECT_EQ(scene.scheduler().RunningCount(), routines - 1) << "the indicator stops waking the loop";
}

}  // namespace
}  // namespace bakehouse
