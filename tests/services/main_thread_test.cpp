/*
 * Work handed to PostToMainThread waits in a queue that the scene's frames drain, in posting order
 * and after any delay asked for in engine time. The tests begin a scene, post lambdas that change
 * locals, then step frames to see at which one they run. The queue depends on the scene: when it
 * goes, waiting callbacks are dropped, and so is a later post.
 */
#include "services/main_thread.hpp"

#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

using MainThreadTest = testing::SceneFixture;

TEST_F(MainThreadTest, AnAnswerRunsAtALaterFrameNeverInsideThePost) {
    scene->Begin();
    std::vector<int> order;
    PostToMainThread([&] { order.push_back(1); });
    PostToMainThread([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(PendingMainThreadCallbacks(), 2u);
    scene->Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(PendingMainThreadCallbacks(), 0u);
}

TEST_F(MainThreadTest, ADelayedAnswerWaitsForEngineTime) {
    scene->Begin();
    int runs = 0;
    PostToMainThread([&] { ++runs; }, 2.5);
    Step(2.4);
    EXPECT_EQ(runs, 0);
    Step(0.1);
    EXPECT_EQ(runs, 1);
    Step(10);
    EXPECT_EQ(runs, 1);
}

TEST_F(MainThreadTest, AnAnswerPostedFromAnAnswerRunsAtTheFrameAfter) {
    scene->Begin();
    int inner = 0;
    // The inner post is made while a frame is already running callbacks, so it must wait for the
    // next Update() and not lengthen the current one.
    PostToMainThread([&] { PostToMainThread([&] { ++inner; }); });
    scene->Update();
    EXPECT_EQ(inner, 0);
    scene->Update();
    EXPECT_EQ(inner, 1);
}

TEST_F(MainThreadTest, AnswersAreDroppedWhenTheSceneGoesOrIsMissing) {
    scene->Begin();
    int runs = 0;
    PostToMainThread([&] { ++runs; });
    scene.reset();
    EXPECT_EQ(PendingMainThreadCallbacks(), 0u);
    PostToMainThread([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(log.Count("A game-services answer came with no scene loaded; it is dropped."), 1);
}

}  // namespace
}  // namespace bakehouse
