/*
 * Holds the process-wide wall clock and random source, and implements the clocks, the held-time
 * sums and the seeded generator. Time and Random read through function-local statics built on
 * first use; building one also registers a process reset that puts the default back, as passing
 * nullptr does. Fakes installed through the Use functions replace the shared object for every
 * later read.
 */
#include "engine/clock.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/platform.hpp"

namespace engine {
namespace {

std::shared_ptr<WallClock>& wallClock() {
    static std::shared_ptr<WallClock> clock = [] {
        RegisterProcessReset([] { Time::UseWallClock(nullptr); });
        return std::make_shared<SystemWallClock>();
    }();
    return clock;
}

std::uint64_t TimeSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::shared_ptr<RandomSource>& randomSource() {
    static std::shared_ptr<RandomSource> source = [] {
        RegisterProcessReset([] { Random::UseSource(nullptr); });
        return std::make_shared<SeededRandom>(TimeSeed());
    }();
    return source;
}

}  // namespace

// A second Hold keeps the first moment: Hold(10), Hold(12), Release(15) answers 5.
void HeldTime::Hold(double raw) {
    if (!heldAt_) heldAt_ = raw;
}

double HeldTime::Release(double raw) {
    if (!heldAt_) return 0;
    // A raw clock never goes back; should it, nothing counts as held.
    const double held = std::max(0.0, raw - *heldAt_);
    // At was frozen at 10 - 0; after this it gives 15 - 5, so time goes on from 10 without a jump.
    left_ += held;
    heldAt_.reset();
    return held;
}

SteadyEngineClock::SteadyEngineClock()
    : origin_(std::chrono::steady_clock::now().time_since_epoch().count()) {}

// The ticks are subtracted as integers before the change to double, so a large clock epoch costs
// no precision.
double SteadyEngineClock::Now() const {
    const auto elapsed = std::chrono::steady_clock::duration(std::chrono::steady_clock::now().time_since_epoch().count() - origin_);
    return std::chrono::duration<double>(elapsed).count();
}

double SystemWallClock::UtcNowSeconds() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::LocalOffsetSeconds(double utcSeconds) const {
    const auto when = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&when, &local);
    return static_cast<int>(local.tm_gmtoff);
}

SeededRandom::SeededRandom(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

int SeededRandom::Range(int min, int maxExclusive) {
    // An empty or reversed range answers min and leaves the state alone, so it uses up no draw.
    if (maxExclusive <= min) return min;
    // splitmix64: small, fast and plenty for a game's chance.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // Widened to 64 bits first, since the span of two ints can overflow an int. Range(-2, 3) has
    // span 5, so the remainder 0 to 4 gives -2 to 2.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(z % span));
}

namespace Time {
const WallClock& Wall() { return *wallClock(); }
void UseWallClock(std::shared_ptr<WallClock> clock) {
    wallClock() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}
}  // namespace Time

namespace Random {
int Range(int min, int maxExclusive) { return randomSource()->Range(min, maxExclusive); }
void UseSource(std::shared_ptr<RandomSource> source) {
    randomSource() = source ? std::move(source) : std::make_shared<SeededRandom>(TimeSeed());
}
}  // namespace Random

}  // namespace engine
