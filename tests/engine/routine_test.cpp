#include "engine/routine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"

namespace engine {
namespace {

// The count goes up before the wait, so it equals the number of passes begun. The loop has no end
// of its own and stops only when its owner is destroyed.
class Counter : public Component {
public:
    int count = 0;
    Routine CountEvery(double seconds) {
        for (;;) {
            ++count;
            co_await Wait{seconds};
        }
    }
};

class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    // The name is taken by value so that the coroutine keeps its own copy across waits; a
    // reference could outlive the caller's string.
    Routine Every(std::string name, double seconds) {
        for (;;) {
            // Stamps the time in rounded tenths of a second, so 5 s gives "@50" even if the summed
            // clock is a hair under it. The log must be set before the routine starts, since the
            // first pass writes at once.
            log->push_back(name + "@" + std::to_string(static_cast<int>(scene().scheduler().Now() * 10 + 0.5)));
            co_await Wait{seconds};
        }
    }
    Routine Twice(std::string name) {
        log->push_back(name + "1");
        co_await NextFrame{};
        log->push_back(name + "2");
    }
};

struct SceneFixture : ::testing::Test {
    FakeEngineClock clock;
    Scene scene{clock};
    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
};

using RoutineTest = SceneFixture;

TEST_F(RoutineTest, FirstPassIsEagerAndALateWakeRunsOnce) {
    auto& counter = scene.AddRoot("counter").AddComponent<Counter>();
    scene.Begin();
    counter.StartCoroutine(counter.CountEvery(0.1));
    EXPECT_EQ(counter.count, 1);
    Advance(0.099);
    EXPECT_EQ(counter.count, 1);
    Advance(0.001);
    EXPECT_EQ(counter.count, 2);
    // The clock goes from 0.1 to 0.45. Passes were due at 0.2, 0.3 and 0.4, but only one runs.
    Advance(0.35);
    EXPECT_EQ(counter.count, 3);  // no catch-up
    // The wait counts from the moment it was awaited, at 0.45.
    Advance(0.099);
    EXPECT_EQ(counter.count, 3);
    Advance(0.002);
    EXPECT_EQ(counter.count, 4);
}

// Unlike the long delay above, 4 ms of lateness is not carried over: the next pass is due at 0.2,
// not at 0.204, so a steady beat does not drift.
TEST_F(RoutineTest, AWakeUpAFewMillisecondsLateDoesNotPushTheNextPassesLater) {
    auto& counter = scene.AddRoot("counter").AddComponent<Counter>();
    scene.Begin();
    counter.StartCoroutine(counter.CountEvery(0.1));
    Advance(0.104);  // a late wake-up
    EXPECT_EQ(counter.count, 2);
    EXPECT_DOUBLE_EQ(scene.scheduler().NextWake(), 0.2);
    Advance(0.096);
    EXPECT_EQ(counter.count, 3);
}

TEST_F(RoutineTest, RoutinesStartedInOnePassStayInStepAndWaitsDueTogetherShareAWakeUp) {
    std::vector<std::string> log;
    auto& recorder = scene.AddRoot("recorder").AddComponent<Recorder>();
    recorder.log = &log;
    scene.Begin();
    recorder.StartCoroutine(recorder.Every("a", 0.1));
    Advance(0.0013);  // a tap, a moment later, starts another routine
    recorder.StartCoroutine(recorder.Every("b", 0.1));
    // Their wake-ups are 1.3 ms apart: gathered, the process wakes once, for both.
    EXPECT_DOUBLE_EQ(scene.scheduler().NextWake(), 0.1);
    // A window of 2 ms after 0.1 reaches 0.102 and takes in the second wait at 0.1013, so the
    // wake-up moves to that time. A window of 1 ms ends at 0.101, short of it, and the earliest
    // wait stands.
    EXPECT_DOUBLE_EQ(scene.scheduler().NextWake(0.002), 0.1013);
    EXPECT_DOUBLE_EQ(scene.scheduler().NextWake(0.001), 0.1);
    clock.Set(0.1013);
    scene.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0", "a@1", "b@1"}));
}

TEST_F(RoutineTest, DestroyedOwnerStopsItsRoutines) {
    GameObject& holder = scene.AddRoot("counter");
    auto& counter = holder.AddComponent<Counter>();
    scene.Begin();
    counter.StartCoroutine(counter.CountEvery(0.1));
    Advance(0.1);
    ASSERT_EQ(counter.count, 2);
    Ref<Counter> ref(&counter);
    scene.Destroy(&holder);
    EXPECT_TRUE(ref);  // deferred to the end of the step
    Advance(0.1);       // this step still runs its pass, then the object goes
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
    // Moves past the time of the next pass to show that nothing resumes a routine whose owner is
    // gone. The counter itself can no longer be read here.
    Advance(1);
}

TEST_F(RoutineTest, WaitsInterleaveInWakeOrderOverAMinute) {
    std::vector<std::string> log;
    auto& recorder = scene.AddRoot("recorder").AddComponent<Recorder>();
    recorder.log = &log;
    scene.Begin();
    recorder.StartCoroutine(recorder.Every("five", 5));
    recorder.StartCoroutine(recorder.Every("one", 1));
    recorder.StartCoroutine(recorder.Every("tenth", 0.1));
    // 600 steps of 0.1 s make 60 s. Counting the pass at time 0, that is 60 / 5 + 1 = 13, 60 + 1 =
    // 61 and 600 + 1 = 601 passes.
    for (int tick = 1; tick <= 600; ++tick) Advance(0.1);
    int fives = 0, ones = 0, tenths = 0;
    for (const auto& line : log) {
        fives += line.starts_with("five@");
        ones += line.starts_with("one@");
        tenths += line.starts_with("tenth@");
    }
    EXPECT_EQ(fives, 13);   // 0, 5, ..., 60
    EXPECT_EQ(ones, 61);
    EXPECT_EQ(tenths, 601);
    // At 5 s all three are due; they resume in start order.
    const auto at5 = std::find(log.begin(), log.end(), "five@50");
    // Stops the test if the entry is missing, because the lines below step on from it.
    ASSERT_NE(at5, log.end());
    EXPECT_EQ(*(at5 + 1), "one@50");
    EXPECT_EQ(*(at5 + 2), "tenth@50");
}

TEST_F(RoutineTest, NextFrameResumesAtTheFollowingUpdate) {
    std::vector<std::string> log;
    auto& recorder = scene.AddRoot("recorder").AddComponent<Recorder>();
    recorder.log = &log;
    scene.Begin();
    recorder.StartCoroutine(recorder.Twice("a"));
    EXPECT_EQ(log, std::vector<std::string>{"a1"});
    // No time has passed: NextFrame waits for an Update, not for the clock. The routine then runs
    // off its end and leaves the scheduler.
    scene.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, WakeUpsPutOffToOneRunEveryPassTheyMissedAtItAndKeepTheirCadence) {
    std::vector<std::string> log;
    auto& counter = scene.AddRoot("counter").AddComponent<Counter>();
    auto& recorder = scene.AddRoot("recorder").AddComponent<Recorder>();
    recorder.log = &log;
    scene.Begin();
    counter.StartCoroutine(counter.CountEvery(0.1));
    recorder.StartCoroutine(recorder.Every("r", 0.25));
    recorder.StartCoroutine(recorder.Twice("f"));
    // The loop put the wake-ups from 0.1 s off to 0.5 s, and woke at 0.55 s.
    clock.Set(0.55);
    scene.Update(0.5);
    EXPECT_EQ(counter.count, 6) << "0 s, then 0.1 to 0.5 s";
    EXPECT_EQ(log, (std::vector<std::string>{"r@0", "f1", "r@6", "r@6", "f2"}))
        << "the passes due at 0.25 and 0.5 s run at the wake-up, and the next frame's once, at the frame";
    clock.Set(0.599);
    scene.Update();
    EXPECT_EQ(counter.count, 6);
    clock.Set(0.6);
    scene.Update();
    EXPECT_EQ(counter.count, 7) << "the cadence holds";
    // Woken long after the wake-up it put them off to (the process stalled): those passes
    // run, and the stall after them is one late pass, as without putting off.
    clock.Set(3);
    scene.Update(0.9);
    EXPECT_EQ(counter.count, 7 + 3 + 1) << "0.7 to 0.9 s, then one at 3 s";
    clock.Set(3.1);
    scene.Update();
    EXPECT_EQ(counter.count, 12);
}

// The session's clock on a browser: the raw clock with the time the page was hidden left out.
class HeldSessionClock final : public EngineClock {
public:
    explicit HeldSessionClock(const FakeEngineClock& raw) : raw_(raw) {}
    double Now() const override { return time.At(raw_.Now()); }
    HeldTime time;

private:
    const FakeEngineClock& raw_;
};

TEST(HeldTimeTest, RoutinesOnAHeldClockGoOnWhereTheyWereWithNoBurstAndNoLostPass) {
    FakeEngineClock raw;
    HeldSessionClock session(raw);
    Scene scene(session);
    auto& counter = scene.AddRoot("counter").AddComponent<Counter>();
    scene.Begin();
    counter.StartCoroutine(counter.CountEvery(0.1));
    const auto advance = [&](double seconds) {
        raw.Advance(seconds);
        scene.Update();
    };
    for (int frame = 0; frame < 21; ++frame) advance(0.05);
    ASSERT_EQ(counter.count, 11);
    session.time.Hold(raw.Now());
    EXPECT_TRUE(session.time.held());
    for (int minute = 0; minute < 10; ++minute) advance(60);  // a frame now and then changes nothing
    EXPECT_EQ(counter.count, 11);
    EXPECT_NEAR(session.Now(), 1.05, 1e-9);
    EXPECT_NEAR(session.time.Release(raw.Now()), 600, 1e-9);
    EXPECT_DOUBLE_EQ(session.time.Release(raw.Now()), 0) << "a hold is released once";
    advance(0.049);
    EXPECT_EQ(counter.count, 11);
    advance(0.001);
    EXPECT_EQ(counter.count, 12) << "the pass due at 1.1 s of the session comes 0.05 s after the return";
    advance(0.1);
    EXPECT_EQ(counter.count, 13);

    // Held twice, each hold is left out.
    session.time.Hold(raw.Now());
    advance(30);
    EXPECT_NEAR(session.time.Release(raw.Now()), 30, 1e-9);
    EXPECT_NEAR(session.Now(), 1.2, 1e-9);
}

}  // namespace
}  // namespace engine
