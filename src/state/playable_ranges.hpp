#pragma once
// The ranges play keeps the record's numbers in, and the one way every door into the
// record (the save, a backup, the cloud copy, a conflict copy, an imported text or file)
// decodes a save. A value that play itself can produce (a market profit below zero, a
// statistic past its last tier, any level however high) loads as it stands; only
// what no play makes (not a number, an infinity, a count below zero, a kind that does
// not exist) is held in range. A hold matters when it changes what the player owns
// (cookies, dough, shares, chips, levels): such a record counts as damaged.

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

// The amount a sum or product that ran past the largest double stands for: an infinity
// becomes the largest double of its sign; a finite value (and not-a-number) is unchanged.
double Saturated(double amount);
// Every total, rate and progress of the record saturated: once per production pass, so
// that a sum that ran past the largest double in the pass, or in a tap since the last
// one, stays the largest double (and never turns into not-a-number by a later sum).
void SaturateAmounts(SaveData& record);

// Holds every number of the record and of its elements in its range. A hold of what the
// player owns is described in `repairs.clamped` ("SaveData.Level -9.43e+131 -> 1"), any
// other in `repairs.corrected`.
void ClampToPlayableRanges(SaveData& record, SaveRepairs& repairs);

// A save's bytes as the game plays them: decoded (DecodeSaveData), then held in range;
// `repairs` hears what was dropped, clamped and corrected. Only `repairs.empty()` records
// may stand in for what the player had.
std::shared_ptr<SaveData> DecodePlayableSave(std::span<const std::uint8_t> bytes, std::string* error,
                                             SaveRepairs* repairs);

}  // namespace bakehouse
