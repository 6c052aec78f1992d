#pragma once
// Time and chance, each behind an interface with a real and a fake implementation so
// every rule of the game can run on virtual time and scripted draws.

#include <cstdint>
#include <deque>
#include <memory>

namespace engine {

// Monotonic seconds that drive the routine scheduler.
class EngineClock {
public:
    virtual ~EngineClock() = default;
    virtual double Now() const = 0;
};

class SteadyEngineClock final : public EngineClock {
public:
    SteadyEngineClock();
    double Now() const override;

private:
    std::int64_t origin_;
};

class FakeEngineClock final : public EngineClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double now) { now_ = now; }

private:
    double now_ = 0;
};

// The calendar clock: UTC now, and the device's time zone.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC, with a fraction.
    virtual double UtcNowSeconds() const = 0;
    // Offset of local time from UTC at the given instant, in seconds (daylight saving included).
    virtual int LocalOffsetSeconds(double utcSeconds) const = 0;
};

class SystemWallClock final : public WallClock {
public:
    double UtcNowSeconds() const override;
    int LocalOffsetSeconds(double utcSeconds) const override;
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

// Uniform whole numbers in [min, maxExclusive).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Range(int min, int maxExclusive) = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    int Range(int min, int maxExclusive) override;

private:
    std::uint64_t state_;
};

// Returns the scripted draws in order; with none left it draws `min`. A scripted value
// outside the asked range is a fault of the test and is clamped into it.
class ScriptedRandom final : public RandomSource {
public:
    void Push(int value) { draws_.push_back(value); }
    int Range(int min, int maxExclusive) override;
    std::size_t remaining() const { return draws_.size(); }

private:
    std::deque<int> draws_;
};

// The process-wide clock and chance that the game reads, replaceable by fakes.
namespace Time {
const WallClock& Wall();
void UseWallClock(std::shared_ptr<WallClock> clock);  // nullptr restores the system clock
}  // namespace Time

namespace Random {
int Range(int min, int maxExclusive);
void UseSource(std::shared_ptr<RandomSource> source);  // nullptr restores a seeded source
}  // namespace Random

}  // namespace engine
