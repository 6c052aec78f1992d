#pragma once
// An empty scene on the fake engine clock, with every piece of process-wide state reset
// before and after (the reset also puts back the system wall clock and a seeded chance
// source).

#include <gtest/gtest.h>

#include <memory>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"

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
    }

    // One frame after `seconds` of engine time.
    void Step(double seconds) {
        clock.Advance(seconds);
        scene->Update();
    }
};

}  // namespace bakehouse::testing
