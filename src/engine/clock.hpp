#pragma once
// Time and chance, each behind an interface, so that tests can put fakes in their place
// (tests/support/fake_clocks.hpp) and every rule of the game can run on virtual time and
// scripted draws.

#include <cstdint>
#include <memory>
#include <optional>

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

// Seconds of another monotonic clock with the times it was held left out. A browser runs
// nothing of a hidden page, so there the session's time is held while the page is hidden,
// and the routines go on from where they were when it is shown: no burst, no lost pass.
class HeldTime {
public:
    // This time at `raw` seconds of the clock it follows; while held, the moment it was held.
    double At(double raw) const { return (heldAt_ ? *heldAt_ : raw) - left_; }
    bool held() const { return heldAt_.has_value(); }
    void Hold(double raw);
    // Ends the hold and answers how long it lasted (0 when nothing was held).
    double Release(double raw);

private:
    double left_ = 0;  // the seconds held so far
    std::optional<double> heldAt_;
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
