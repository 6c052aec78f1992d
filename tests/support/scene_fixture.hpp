#pragma once
// A loaded scene on the fake engine clock and a fake wall clock that moves with it, over a
// fresh data folder, with every piece of process-wide state reset before and after.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "state/save_writer.hpp"
#include "support/fake_clock_scene.hpp"
#include "support/fake_clocks.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse::testing {

class SceneFixture : public FakeClockScene {
protected:
    // 2026-12-23 15:04:05 UTC
    static constexpr double kWallStart = 1798038245;

    TempFolder dataFolder;
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(kWallStart);
    engine::Log::Capture log;

    void SetUp() override {
        FakeClockScene::SetUp();
        engine::DataFolder::Set(dataFolder.path());
        engine::Time::UseWallClock(wall);
    }

    // One frame after `seconds` of engine and wall time. Time is counted in whole
    // microseconds, so ten steps of 0.1 s make exactly one second on both clocks. Saves
    // reach the disk on the save writer's thread: the frame waits for the writes queued
    // before it, and for its own, so what a step saved is on disk once it returns and the
    // answers come at the next frame, however slow the disk. The routines' wake-ups due by
    // `caughtUpTo`, put off to this frame, run every pass (engine::Scene::Update).
    void Step(double seconds, double caughtUpTo = -1) {
        elapsedMicros_ += std::llround(seconds * 1e6);
        const double elapsed = static_cast<double>(elapsedMicros_) / 1e6;
        clock.Set(elapsed);
        SetWall();
        SaveWriter::WaitUntilWritten(kWriteWaitSeconds);
        scene->Update(caughtUpTo);
        SaveWriter::WaitUntilWritten(kWriteWaitSeconds);
    }
    // Frames of 0.1 s until `seconds` have passed.
    void Run(double seconds) {
        for (int frame = 0, frames = static_cast<int>(seconds * 10 + 0.5); frame < frames; ++frame) Step(0.1);
    }

    // Time on the wall clock only, with no frame: a game of which nothing runs meanwhile (a
    // browser's hidden page). The wall clock stays that far ahead of the engine's.
    void PassWallTimeOnly(double seconds) {
        wallAheadMicros_ += std::llround(seconds * 1e6);
        SetWall();
    }

private:
    static constexpr double kWriteWaitSeconds = 60;
    std::int64_t elapsedMicros_ = 0;
    std::int64_t wallAheadMicros_ = 0;
    void SetWall() { wall->Set(kWallStart + static_cast<double>(elapsedMicros_ + wallAheadMicros_) / 1e6); }
};

}  // namespace bakehouse::testing
