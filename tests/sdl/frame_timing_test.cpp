/*
 * Checks when a loop should next wake for a scene, in fake time. Routines started on Waiter leave
 * waits in the scene's scheduler, the tests fill in FrameTiming by hand, and NextWakeUp turns the
 * two into one time to compare with a worked value. Time stands still until a test moves the
 * clock, and due waits resume at the scene.Update after it. Gathered wake-ups add a step:
 * gatheredUntil must be handed to that Update and then cleared.
 */
#include "engine/sdl/frame_timing.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"

namespace engine::sdl {
namespace {

class Waiter : public Component {
public:
    int timedPasses = 0;
    Routine Every(double seconds) {
        for (;;) {
            // Counted before the wait, so the pass made at the start is included.
            ++timedPasses;
            co_await Wait{seconds};
        }
    }
    Routine EveryFrame() {
        for (;;) co_await NextFrame{};
    }
};

struct FrameTimingTest : ::testing::Test {
    // Members are initialised in this order: the scene needs the clock, and the waiter needs the
    // scene.
    FakeEngineClock clock;
    Scene scene{clock};
    Waiter& waiter = scene.AddRoot("Waiter").AddComponent<Waiter>();
    FrameTiming timing;

    void SetUp() override {
        clock.Set(5);
        scene.Begin();
    }
};

TEST_F(FrameTimingTest, AnIdleSceneSleepsUntilTheEndOrForever) {
    EXPECT_EQ(NextWakeUp(scene.scheduler(), timing, Never), Never);
    EXPECT_EQ(NextWakeUp(scene.scheduler(), timing, 7.5), 7.5);
}

TEST_F(FrameTimingTest, AShortWaitWakesWhenItIsDueEvenBetweenFrames) {
    waiter.StartCoroutine(waiter.Every(0.01));
    waiter.StartCoroutine(waiter.Every(0.1));
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.01);
    clock.Advance(0.01);
    scene.Update();
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.02);
}

TEST_F(FrameTimingTest, AWaitForTheNextFrameWakesOneRefreshLaterWhileThePlayerPlays) {
    waiter.StartCoroutine(waiter.EveryFrame());
    timing.lastInput = 4.5;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5 + 1.0 / 60);
    timing.interval = 1.0 / 120;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5 + 1.0 / 120);
}

TEST_F(FrameTimingTest, AChangedFrameWaitsForTheNextSlotAfterTheLastOne) {
    timing.lastInput = 4.9;
    timing.lastPresent = 4.995;
    timing.framePending = true;
    waiter.StartCoroutine(waiter.Every(1));
    // The slot is 5.0117, counted from the last frame shown and not from now; the routine's wait,
    // due at 6, comes later and loses.
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 4.995 + 1.0 / 60);
}

TEST_F(FrameTimingTest, AFrameShownLateKeepsItsSlotSoThePaceHolds) {
    timing.lastInput = 5;
    timing.lastPresent = 5;
    const double slot = 5 + 1.0 / 60;
    EXPECT_DOUBLE_EQ(PresentSlot(timing, slot + 0.002), slot) << "woke two milliseconds late";
    EXPECT_DOUBLE_EQ(PresentSlot(timing, 5.2), 5.2) << "after a pause the pace starts again";
    timing.lastPresent = slot;
    waiter.StartCoroutine(waiter.EveryFrame());
    clock.Set(slot + 0.002);
    scene.Update();
    // Counted from the slot, 5.0333, and not from the late wake-up, 5.0353; otherwise each late
    // frame would push back all that follow.
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), slot + 1.0 / 60);
}

TEST_F(FrameTimingTest, SomeSecondsAfterThePlayersLastInputFramesComeAtMostThirtyASecond) {
    struct Case {
        double lastInput;
        double refresh;
        double interval;
    };
    // At 5 s, input 2.99 s old still counts as play, and 3 s old does not. At rest the longer of
    // the display's interval and 1/30 s holds, so a 24 Hz display stays at 1/24.
    const Case cases[] = {
        {4.99, 60, 1.0 / 60},    {2.01, 60, 1.0 / 60},    {2.0, 60, 1.0 / 30},
        {-Never, 60, 1.0 / 30},  {-Never, 24, 1.0 / 24},  {4.0, 144, 1.0 / 144},
    };
    for (const Case& c : cases) {
        timing.lastInput = c.lastInput;
        timing.interval = 1 / c.refresh;
        EXPECT_DOUBLE_EQ(FrameInterval(timing, 5), c.interval)
            << "last input at " << c.lastInput << ", " << c.refresh << " Hz";
    }
    waiter.StartCoroutine(waiter.EveryFrame());
    timing.interval = 1.0 / 60;
    timing.lastInput = 1;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5 + 1.0 / 30) << "an animation that plays on its own";
    timing.lastPresent = 4.99;
    timing.framePending = true;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 4.99 + 1.0 / 30);
}

TEST_F(FrameTimingTest, AtRestWakeUpsCloseTogetherShareOneWhereTheLoopGathersThem) {
    waiter.StartCoroutine(waiter.Every(0.1));  // due at 5.1, 5.2, ...
    clock.Advance(0.03);
    scene.Update();
    waiter.StartCoroutine(waiter.Every(0.1));  // due at 5.13, 5.23, ...
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.1) << "a desktop wakes for each";
    timing.restingGather = 0.5;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.1) << "nothing on screen yet";
    timing.lastPresent = 3;
    // The earliest wait, 5.1, is put off by the whole 0.5 s, which also covers the one due at
    // 5.13.
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.6) << "at rest, put off, and shared by both";
    timing.lastPresent = 4.0;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.13)
        << "drawn a moment over a second ago: a display that counts seconds is not put off, and wake-ups a moment "
           "apart share one";
    timing.lastPresent = 3;
    timing.lastInput = 4;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 5.1) << "the player played a moment ago";
}

TEST_F(FrameTimingTest, AtRestTheLoopWakesTwiceASecondForPassesTenTimesASecondAndLosesNone) {
    waiter.StartCoroutine(waiter.Every(0.1));  // 5, then 5.1, 5.2, ...
    timing.restingGather = 0.5;
    timing.lastPresent = 3;
    std::vector<double> wakeUps;
    while (clock.Now() < 7) {
        const double wake = NextWakeUp(scene.scheduler(), timing, Never);
        wakeUps.push_back(wake);
        clock.Set(wake);
        // The exchange hands over the gathered time and clears it in one step, so it serves a
        // single Update.
        scene.Update(std::exchange(timing.gatheredUntil, -Never));
    }
    // Each wake-up is the next due time plus 0.5: 5.1 gives 5.6, whose Update makes the passes due
    // from 5.1 to 5.6, so the next is due at 5.7 and gives 6.2. Four wake-ups of six passes and
    // the one at the start make 25.
    EXPECT_EQ(wakeUps, (std::vector<double>{5.6, 6.2, 6.8, 7.4}));
    EXPECT_EQ(waiter.timedPasses, 25) << "5 to 7.4 s";
    timing.lastInput = 7.4;
    EXPECT_DOUBLE_EQ(NextWakeUp(scene.scheduler(), timing, Never), 7.5) << "the player plays: nothing is put off";
    EXPECT_EQ(timing.gatheredUntil, -Never);
}

TEST_F(FrameTimingTest, OnlyAChangedFrameOrAnAnimationWakesForAFrame) {
    EXPECT_FALSE(WakesForFrame(scene.scheduler(), timing)) << "nothing waits";
    waiter.StartCoroutine(waiter.Every(0.1));
    EXPECT_FALSE(WakesForFrame(scene.scheduler(), timing)) << "a routine's timed wait is kept by a timer";
    timing.framePending = true;
    EXPECT_TRUE(WakesForFrame(scene.scheduler(), timing)) << "a changed frame waits for its slot";
    // Cleared so that only the routine below can make the last check true.
    timing.framePending = false;
    waiter.StartCoroutine(waiter.EveryFrame());
    EXPECT_TRUE(WakesForFrame(scene.scheduler(), timing)) << "an animation waits for the next frame";
}

}  // namespace
}  // namespace engine::sdl
