#pragma once
// The ranges play keeps the record's numbers in. A value read from a save outside its
// range (not a number, infinite, negative where the rules never make it negative, or
// far beyond anything play reaches) would poison every sum, bar and label built on it,
// so a load puts it back in range.

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "state/save_codec.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

// Amounts, rates, prices, progress, play time: any finite number that is not negative.
inline constexpr double kLargestAmount = std::numeric_limits<double>::max();
// The level of the player and of a catalogue entry; the experience a level needs and
// the price of the next one exceed any double long before this.
inline constexpr double kHighestLevel = 1e6;

// Clamps every number of the record and of its elements into its range; each change is
// described in `clamped` ("SaveData.Level -9.43e+131 -> 1").
void ClampToPlayableRanges(SaveData& record, std::vector<std::string>& clamped);

// A save's bytes as the game plays them: decoded (DecodeSaveData), then clamped;
// `repairs` hears both what was dropped and what was clamped.
std::shared_ptr<SaveData> DecodePlayableSave(std::span<const std::uint8_t> bytes, std::string* error,
                                             SaveRepairs* repairs);

}  // namespace bakehouse
