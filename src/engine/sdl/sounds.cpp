#include "engine/sdl/sounds.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {
namespace {

// Frequency of a note counted in semitones from A4 (440 Hz).
double Note(int semitonesFromA4) { return 440.0 * std::exp2(semitonesFromA4 / 12.0); }
constexpr int F2 = -28, G2 = -26, A2 = -24;
constexpr int C3 = -21, D3 = -19, E3 = -17, G3 = -14, A3 = -12, B3 = -10;
constexpr int C4 = -9, E4 = -5, G4 = -2;
constexpr int C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22;

// Stereo float samples. A looped buffer wraps what runs past its end to its start, so
// notes ringing over the loop point join seamlessly.
class Mix {
public:
    Mix(int rate, double seconds, bool looped)
        : rate_(rate), looped_(looped), left_(static_cast<std::size_t>(seconds * rate)), right_(left_.size()) {}

    int rate() const { return rate_; }

    void Add(std::size_t index, double value, double pan) {
        if (looped_) index %= left_.size();
        if (index >= left_.size()) return;
        left_[index] += static_cast<float>(value * (1 - pan));
        right_[index] += static_cast<float>(value * pan);
    }

    // Scales the loudest sample to `peak` (full scale is 1) and interleaves to 16 bits. A
    // sound that is not looped ends where its tail falls below the smallest step, so it
    // holds no silence.
    std::vector<std::int16_t> Finish(double peak) const {
        float loudest = 1e-9f;
        for (std::size_t i = 0; i < left_.size(); ++i)
            loudest = std::max({loudest, std::abs(left_[i]), std::abs(right_[i])});
        const double gain = peak * 32767.0 / loudest;
        std::size_t length = left_.size();
        while (!looped_ && length > 0 &&
               std::max(std::abs(left_[length - 1]), std::abs(right_[length - 1])) * gain < 0.5)
            --length;
        std::vector<std::int16_t> samples;
        samples.reserve(length * 2);
        for (std::size_t i = 0; i < length; ++i) {
            samples.push_back(static_cast<std::int16_t>(std::lround(left_[i] * gain)));
            samples.push_back(static_cast<std::int16_t>(std::lround(right_[i] * gain)));
        }
        return samples;
    }

private:
    int rate_;
    bool looped_;
    std::vector<float> left_, right_;
};

struct Shape {
    double attack = 0.004;   // seconds of linear rise
    double decay = 0;        // seconds to fall by a factor e; 0 holds the level
    double release = 0.006;  // seconds of linear fall at the end, so nothing clicks
};

// One sine partial from `start` for `length` seconds, pan 0 (left) to 1 (right). The
// oscillator turns by a fixed rotation each sample, which is exact enough and cheap
// for the long background loop.
void Partial(Mix& mix, double start, double length, double frequency, double amplitude, const Shape& shape,
             double pan = 0.5) {
    const double rate = mix.rate();
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    const double step = 2 * std::numbers::pi * frequency / rate;
    const double turnCos = std::cos(step), turnSin = std::sin(step);
    const double fall = shape.decay > 0 ? std::exp(-1 / (shape.decay * rate)) : 1;
    const double attack = std::max(1.0, shape.attack * rate), release = std::max(1.0, shape.release * rate);
    double c = 1, s = 0, level = amplitude;
    for (std::size_t i = 0; i < count; ++i) {
        const double fromEnd = static_cast<double>(count - i);
        const double envelope = std::min({1.0, static_cast<double>(i) / attack, fromEnd / release});
        mix.Add(first + i, s * level * envelope, pan);
        const double nextC = c * turnCos - s * turnSin;
        s = s * turnCos + c * turnSin;
        c = nextC;
        level *= fall;
    }
}

// A soft struck bell: a few partials, the higher ones fading sooner.
void Bell(Mix& mix, double start, double frequency, double amplitude, double decay, double pan = 0.5) {
    const double length = decay * 6;
    Partial(mix, start, length, frequency, amplitude, {0.003, decay, 0.01}, pan);
    Partial(mix, start, length, frequency * 2.0, amplitude * 0.4, {0.002, decay * 0.5, 0.01}, pan);
    Partial(mix, start, length, frequency * 3.01, amplitude * 0.15, {0.002, decay * 0.3, 0.01}, pan);
    Partial(mix, start, length, frequency * 4.2, amplitude * 0.06, {0.001, decay * 0.2, 0.01}, pan);
}

// A rounder, coin-like note: odd partials of a soft square.
void Coin(Mix& mix, double start, double frequency, double amplitude, double decay) {
    const double length = decay * 5;
    for (const auto& [multiple, share] : {std::pair{1.0, 1.0}, {3.0, 0.3}, {5.0, 0.12}})
        Partial(mix, start, length, frequency * multiple, amplitude * share, {0.002, decay / multiple * 1.5, 0.01});
}

// A held chord note with a slow swell, slightly detuned left against right.
void Pad(Mix& mix, double start, double length, double frequency, double amplitude) {
    const Shape swell{0.5, 0, 0.9};
    Partial(mix, start, length, frequency * 0.998, amplitude, swell, 0.2);
    Partial(mix, start, length, frequency * 1.002, amplitude, swell, 0.8);
    Partial(mix, start, length, frequency * 2, amplitude * 0.12, swell, 0.5);
}

std::vector<std::int16_t> Chime(int rate) {
    Mix mix(rate, 0.6, false);
    Bell(mix, 0, Note(C6), 1.0, 0.09);
    Bell(mix, 0.004, Note(G6), 0.3, 0.06);
    Partial(mix, 0, 0.08, Note(C4), 0.35, {0.002, 0.02, 0.01});  // a little body under the ring
    return mix.Finish(0.6);
}

// A short note and a longer one: rising for a purchase, falling for a sale.
std::vector<std::int16_t> TwoCoins(int rate, int first, int second, double peak) {
    Mix mix(rate, 0.55, false);
    Coin(mix, 0, Note(first), 0.8, 0.04);
    Coin(mix, 0.07, Note(second), 1.0, 0.09);
    return mix.Finish(peak);
}

std::vector<std::int16_t> Tab(int rate) {
    Mix mix(rate, 0.05, false);
    Partial(mix, 0, 0.045, 1760, 1.0, {0.0005, 0.007, 0.004});
    Partial(mix, 0, 0.03, 3520, 0.35, {0.0005, 0.003, 0.004});
    return mix.Finish(0.4);
}

std::vector<std::int16_t> Open(int rate) {
    Mix mix(rate, 0.3, false);
    // A rising swoop, made of short overlapping steps so each stays a plain partial.
    for (int step = 0; step < 8; ++step) {
        const double at = step * 0.025;
        Partial(mix, at, 0.06, Note(G4) * std::exp2(step / 8.0), 0.6 + step * 0.05, {0.015, 0.05, 0.03});
    }
    return mix.Finish(0.35);
}

std::vector<std::int16_t> LevelUp(int rate) {
    Mix mix(rate, 1.3, false);
    const int notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Bell(mix, i * 0.09, Note(notes[i]), 0.8, i == 3 ? 0.2 : 0.1, 0.35 + i * 0.1);
    Bell(mix, 0.36, Note(G6), 0.3, 0.15, 0.7);
    return mix.Finish(0.6);
}

std::vector<std::int16_t> Notification(int rate) {
    Mix mix(rate, 0.9, false);
    Bell(mix, 0, Note(G5), 0.8, 0.08);
    Bell(mix, 0.14, Note(C6), 1.0, 0.13);
    return mix.Finish(0.5);
}

// Four chords of four beats at 100 beats a minute, a slow music-box tune over them.
std::vector<std::int16_t> Music(int rate) {
    constexpr double Beat = 0.6;
    constexpr double Bar = 4 * Beat;
    Mix mix(rate, 4 * Bar, true);
    const int chords[4][4] = {{C3, G3, B3, E4}, {A2, E3, G3, C4}, {F2, C3, E3, A3}, {G2, D3, G3, B3}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int note : chords[bar]) Pad(mix, bar * Bar, Bar + 0.8, Note(note), note < C3 ? 0.5 : 0.3);
        Bell(mix, bar * Bar, Note(chords[bar][0]), 0.35, 0.3);
    }
    struct Pluck {
        double beat;
        int note;
    };
    const Pluck tune[] = {{0, E5}, {1, G5}, {2.5, C6},  {3, B5},  {4.5, A5},  {5.5, E5},  {6, G5},
                          {8, A5}, {9, C6}, {10.5, A5}, {11, G5}, {12.5, B5}, {13.5, D5}, {14, G5}};
    for (std::size_t i = 0; i < std::size(tune); ++i)
        Bell(mix, tune[i].beat * Beat, Note(tune[i].note), 0.22, 0.35, i % 2 ? 0.65 : 0.35);
    return mix.Finish(0.3);
}

}  // namespace

std::vector<Sound> SynthesizeSounds(int sampleRate) {
    return {{"chime", Chime(sampleRate)},
            {"buy", TwoCoins(sampleRate, B5, E6, 0.5)},
            {"sell", TwoCoins(sampleRate, E6, B5, 0.45)},
            {"tab", Tab(sampleRate)},
            {"open", Open(sampleRate)},
            {"levelup", LevelUp(sampleRate)},
            {"notification", Notification(sampleRate)},
            {"music", Music(sampleRate)}};
}

}  // namespace engine::sdl
