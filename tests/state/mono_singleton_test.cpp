/*
 * Follows a MonoSingleton through a scene's life: registration at Begin, duplicates, creation on
 * demand, quitting and destruction. The instance is static state of the class, so the tests reach
 * it through SaveManager::Instance() and compare it with the component they added to the scene.
 * The captured log and the count of Init calls show which path was taken.
 */
#include "state/mono_singleton.hpp"

#include <gtest/gtest.h>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/fake_clock_scene.hpp"

namespace bakehouse {
namespace {

// Passing itself as the template argument gives this class its own static instance. The counter
// makes a repeated Init visible.
class SaveManager : public MonoSingleton<SaveManager> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

struct MonoSingletonTest : testing::FakeClockScene {
    engine::Log::Capture log;
};

TEST_F(MonoSingletonTest, TheSceneInstanceRegistersItselfAndInitialisesOnce) {
    engine::GameObject& holder = scene->AddRoot("SaveManager");
    SaveManager& manager = holder.AddComponent<SaveManager>();
    scene->Begin();
    EXPECT_EQ(SaveManager::Instance(), &manager);
    EXPECT_EQ(SaveManager::Instance(), &manager);
    EXPECT_EQ(manager.inits, 1);
    EXPECT_TRUE(holder.dontDestroyOnLoad());
    EXPECT_FALSE(SaveManager::isTemporaryInstance());
}

TEST_F(MonoSingletonTest, ASecondInstanceLogsAndDestroysItself) {
    SaveManager& first = scene->AddRoot("First").AddComponent<SaveManager>();
    engine::GameObject& second = scene->AddRoot("Second");
    // No reference is kept, because this component destroys itself during Begin.
    second.AddComponent<SaveManager>();
    scene->Begin();
    EXPECT_EQ(log.Count("Another instance of SaveManager is already exist! Destroying self..."), 1);
    EXPECT_EQ(second.GetComponent<SaveManager>(), nullptr);
    EXPECT_EQ(SaveManager::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
}

TEST_F(MonoSingletonTest, ASecondInstanceAddedWhileTheGameRunsIsSafeToHoldToTheEndOfTheStep) {
    SaveManager& first = scene->AddRoot("First").AddComponent<SaveManager>();
    scene->Begin();
    engine::GameObject& late = scene->AddRoot("Late");
    SaveManager& second = late.AddComponent<SaveManager>();
    // A component that destroys itself inside AddComponent still has to leave the caller a usable
    // reference. Its memory lasts until the step ends, so this write is valid here but would not
    // be after Update. An engine::Ref already reads as empty.
    second.inits = 5;  // still the component's own memory, though it is gone from the scene
    EXPECT_FALSE(engine::Ref<SaveManager>(&second));
    EXPECT_EQ(late.GetComponent<SaveManager>(), nullptr);
    EXPECT_EQ(SaveManager::Instance(), &first);
    scene->Update();
    EXPECT_EQ(first.inits, 1);
}

TEST_F(MonoSingletonTest, NoInstanceInTheSceneCreatesATemporaryOne) {
    scene->Begin();
    SaveManager* made = SaveManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(SaveManager::isTemporaryInstance());
    EXPECT_EQ(made->gameObject().name(), "Temp Instance of SaveManager");
    EXPECT_EQ(log.Count("No instance of SaveManager, a temporary one is created."), 1);
    EXPECT_EQ(made->inits, 1);
    // The temporary instance is registered like any other, so a second read returns it and does
    // not create another.
    EXPECT_EQ(SaveManager::Instance(), made);
}

TEST_F(MonoSingletonTest, AfterQuitTheNextReadSearchesTheSceneAgain) {
    SaveManager& manager = scene->AddRoot("SaveManager").AddComponent<SaveManager>();
    scene->Begin();
    ASSERT_EQ(SaveManager::Instance(), &manager);
    scene->Quit();
    // Quit cleared the instance; the search finds the same component and does not
    // initialise it again.
    EXPECT_EQ(SaveManager::Instance(), &manager);
    EXPECT_EQ(manager.inits, 1);
    // Without this check, a newly made temporary instance could be mistaken for a successful
    // search.
    EXPECT_EQ(log.Count("No instance of SaveManager, a temporary one is created."), 0);
}

TEST_F(MonoSingletonTest, ADestroyedInstanceCountsAsNone) {
    engine::GameObject& holder = scene->AddRoot("SaveManager");
    holder.AddComponent<SaveManager>();
    scene->Begin();
    scene->Destroy(&holder);
    // The step is completed before the next read, so that read meets an instance that is really
    // gone and has to make a new one.
    scene->Update();
    SaveManager* replacement = SaveManager::Instance();
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(SaveManager::isTemporaryInstance());
}

}  // namespace
}  // namespace bakehouse
