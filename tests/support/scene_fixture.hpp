#pragma once
// A loaded scene on the fake engine clock, over a fresh data folder, with every piece of
// process-wide state reset before and after.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse::testing {

class SceneFixture : public ::testing::Test {
protected:
    // 2026-12-23 15:04:05 UTC
    static constexpr double kWallStart = 1798038245;

    TempFolder dataFolder;
    engine::FakeEngineClock clock;
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(kWallStart);
    std::unique_ptr<engine::Scene> scene;
    engine::Log::Capture log;

    void SetUp() override {
        engine::ResetProcessState();
        engine::DataFolder::Set(dataFolder.path());
        engine::Time::UseWallClock(wall);
        scene = std::make_unique<engine::Scene>(clock);
    }
    void TearDown() override {
        scene.reset();
        engine::Time::UseWallClock(nullptr);
        engine::ResetProcessState();
    }

    // One frame after `seconds` of engine and wall time. Time is counted in whole
    // microseconds, so ten steps of 0.1 s make exactly one second on both clocks.
    void Step(double seconds) {
        elapsedMicros_ += std::llround(seconds * 1e6);
        const double elapsed = static_cast<double>(elapsedMicros_) / 1e6;
        clock.Set(elapsed);
        wall->Set(kWallStart + elapsed);
        scene->Update();
    }
    // Frames of 0.1 s until `seconds` have passed.
    void Run(double seconds) {
        for (int frame = 0, frames = static_cast<int>(seconds * 10 + 0.5); frame < frames; ++frame) Step(0.1);
    }

private:
    std::int64_t elapsedMicros_ = 0;
};

}  // namespace bakehouse::testing
