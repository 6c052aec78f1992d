#pragma once
// Fakes of the engine's clocks and chance, so every rule of the game runs on virtual time
// and scripted draws: the engine clock that drives routines, the calendar clock, and a
// source of scripted random draws.

#include <algorithm>
#include <deque>

#include "engine/clock.hpp"

namespace engine {

class FakeEngineClock final : public EngineClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double now) { now_ = now; }

private:
    double now_ = 0;
};

class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(double utcSeconds = 0, int localOffsetSeconds = 0)
        : now_(utcSeconds), offset_(localOffsetSeconds) {}
    double UtcNowSeconds() const override { return now_; }
    int LocalOffsetSeconds(double) const override { return offset_; }
    void Set(double utcSeconds) { now_ = utcSeconds; }
    void Advance(double seconds) { now_ += seconds; }
    void SetLocalOffset(int seconds) { offset_ = seconds; }

private:
    double now_;
    int offset_;
};

// Returns the scripted draws in order; with none left it draws `min`. A scripted value
// outside the asked range is a fault of the test and is clamped into it.
class ScriptedRandom final : public RandomSource {
public:
    void Push(int value) { draws_.push_back(value); }
    int Range(int min, int maxExclusive) override {
        if (draws_.empty()) return min;
        const int value = draws_.front();
        draws_.pop_front();
        return std::clamp(value, min, std::max(min, maxExclusive - 1));
    }
    std::size_t remaining() const { return draws_.size(); }

private:
    std::deque<int> draws_;
};

}  // namespace engine
