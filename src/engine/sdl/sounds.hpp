#pragma once
// The game's sounds, made in code at start-up so there is nothing to ship or decode.
// The names are what an AudioSource's `clip` holds:
//   "chime"         a tap on the big cookie
//   "buy", "sell"   a purchase, a sale
//   "tab"           a tab or a small button
//   "open"          a window slides open
//   "levelup"       a new level
//   "notification"  something new to look at
//   "music"         the quiet background, made to be played by a looped source

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;  // 16-bit stereo, left and right interleaved
};

std::vector<Sound> SynthesizeSounds(int sampleRate);

}  // namespace engine::sdl
