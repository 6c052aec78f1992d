/*
 * Checks how the game winds down: pending work gets more frames until it is done or a time limit
 * passes, and a hang-up signal is taken over unless it was being ignored. The first tests drive
 * time by a fake clock that their frame callback advances, while the signal tests change the real
 * process and put it back.
 */
#include "engine/sdl/quitting.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include "engine/platform.hpp"
#include "support/fake_clocks.hpp"

namespace engine::sdl {
namespace {

TEST(FinishPendingWorkTest, RunsFramesUntilTheWorkIsDone) {
    Log::Capture log;
    FakeEngineClock clock;
    int frames = 0;
    const auto frame = [&] {
        ++frames;
        clock.Advance(0.1);
    };
    // The third frame makes the condition false at about 0.3 s, well within the limit of 2.
    EXPECT_TRUE(FinishPendingWork([&] { return frames < 3; }, frame, clock, 2));
    EXPECT_EQ(frames, 3);
    // An empty function counts as finished work, so no frame runs and the count stays at 3.
    EXPECT_TRUE(FinishPendingWork({}, frame, clock, 2)) << "nothing to wait for";
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(log.entries().empty());
}

TEST(FinishPendingWorkTest, GivesUpAfterItsLimitAndSaysSo) {
    Log::Capture log;
    FakeEngineClock clock;
    int frames = 0;
    const auto frame = [&] {
        ++frames;
        // An eighth of a second is exact in binary, so four frames reach 0.5 without rounding
        // error.
        clock.Advance(0.125);
    };
    EXPECT_FALSE(FinishPendingWork([] { return true; }, frame, clock, 0.5));
    EXPECT_EQ(frames, 4) << "frames run up to the limit, not past it";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.entries()[0].line.find("had not finished after 0.5 s"), std::string::npos) << log.entries()[0].line;
}

// Restores the hang-up's disposition as the test found it.
class HangUpTest : public ::testing::Test {
protected:
    // The struct keyword is needed because a function has the same name.
    struct sigaction found {};
    // A null new action only reads the current one. The disposition belongs to the whole process,
    // so a change left behind would reach later tests.
    void SetUp() override { ASSERT_EQ(::sigaction(SIGHUP, nullptr, &found), 0); }
    void TearDown() override { ::sigaction(SIGHUP, &found, nullptr); }
    static void Set(void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        ASSERT_EQ(::sigaction(SIGHUP, &action, nullptr), 0);
    }
    static void (*Handler())(int) {
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        return now.sa_handler;
    }
};

TEST_F(HangUpTest, IsAnsweredUnlessTheGameWasStartedToIgnoreIt) {
    Set(SIG_DFL);
    QuitOnHangUp();
    EXPECT_NE(Handler(), SIG_DFL) << "a hang-up would end the game without its quit hooks";
    Set(SIG_IGN);  // as nohup starts it
    QuitOnHangUp();
    EXPECT_EQ(Handler(), SIG_IGN);
}

}  // namespace
}  // namespace engine::sdl
