#pragma once
// An empty scene on the fake engine clock, with every piece of process-wide state reset
// before and after. The process reset leaves the wall clock and the chance source as they
// are, so the end of a test puts both back to the real ones.

#include <gtest/gtest.h>

#include <memory>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"

namespace bakehouse::testing {

class FakeClockScene : public ::testing::Test {
protected:
    engine::FakeEngineClock clock;
    std::unique_ptr<engine::Scene> scene;

    void SetUp() override {
        engine::ResetProcessState();
        scene = std::make_unique<engine::Scene>(clock);
    }
    void TearDown() override {
        scene.reset();
        engine::ResetProcessState();
        engine::Time::UseWallClock(nullptr);
        engine::Random::UseSource(nullptr);
    }

    // One frame after `seconds` of engine time.
    void Step(double seconds) {
        clock.Advance(seconds);
        scene->Update();
    }
};

}  // namespace bakehouse::testing
