/*
 * Synthesizes the game's sounds and checks the raw samples: each expected name exists, is neither
 * too quiet nor clipped, and the effects fade at their ends, while the looping music must join up
 * with itself. Samples are interleaved stereo, left then right, which is why sizes and steps go in
 * twos.
 */
#include "engine/sdl/sounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace engine::sdl {
namespace {

constexpr int Rate = 44100;

int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which 16 bits cannot hold. An empty range
    // gives 0.
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

TEST(SoundsTest, EverySoundIsThereAudibleUnclippedAndStartsAndEndsWithoutAClick) {
    std::map<std::string, std::vector<std::int16_t>> sounds;
    for (Sound& sound : SynthesizeSounds(Rate)) sounds[sound.name] = std::move(sound.samples);
    for (const char* name : {"chime", "buy", "sell", "tab", "open", "levelup", "notification", "music"}) {
        ASSERT_TRUE(sounds.contains(name)) << name;
        // Indexing a map adds missing names, so the check above has to come first.
        const auto& samples = sounds[name];
        ASSERT_EQ(samples.size() % 2, 0u) << name << ": stereo pairs";
        ASSERT_GT(samples.size(), 2000u) << name;
        const int peak = Peak(samples, 0, samples.size());
        EXPECT_GT(peak, 3000) << name;
        EXPECT_LT(peak, 32000) << name;
        // The music repeats, so it need not fade; its join has its own test.
        if (std::string(name) == "music") continue;
        // The first and last millisecond stay near silence: no click at either end.
        const std::size_t millisecond = 2 * Rate / 1000;
        // With a peak of 10000, the first pair must stay below 1000 and the closing 88 samples, 44
        // pairs, below 500.
        EXPECT_LT(Peak(samples, 0, 2), peak / 10) << name;
        EXPECT_LT(Peak(samples, samples.size() - millisecond, samples.size()), peak / 20) << name;
    }
}

TEST(SoundsTest, TheBackgroundLoopJoinsItsEndToItsStart) {
    for (const Sound& sound : SynthesizeSounds(Rate)) {
        if (sound.name != "music") continue;
        const auto& samples = sound.samples;
        EXPECT_NEAR(static_cast<double>(samples.size()) / 2 / Rate, 9.6, 0.01);
        // Across the loop point the wave moves no more than between neighbouring samples.
        int largestStep = 0;
        // Two back is the previous sample of the same channel.
        for (std::size_t i = 2; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 2]));
        const int joinLeft = std::abs(samples[0] - samples[samples.size() - 2]);
        const int joinRight = std::abs(samples[1] - samples[samples.size() - 1]);
        EXPECT_LE(std::max(joinLeft, joinRight), largestStep);
        // Returning here keeps the failure below for the case where no music was found.
        return;
    }
    FAIL() << "no music";
}

}  // namespace
}  // namespace engine::sdl
