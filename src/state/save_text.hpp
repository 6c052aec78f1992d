#pragma once
// A save carried by hand: the save file's bytes as one line of text, "BAKEHOUSE1:", the
// bytes in Base64, ":" and the CRC-32 of the bytes in eight hex digits, so a player can
// paste it into a note or a chat and back. Reading it back checks every part and builds
// the record through the save decoder, so a text, or a file, from anyone is safe to try.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "state/save_codec.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

inline constexpr std::string_view kSaveTextPrefix = "BAKEHOUSE1:";
// The text of the largest save there can be, with room for spaces and line breaks; a
// longer paste, or a larger file brought in, is refused before it is decoded or read whole.
inline constexpr std::size_t kLongestSaveText = 2 * kLargestSaveBytes;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

std::string EncodeSaveText(std::span<const std::uint8_t> saveBytes);

struct SaveReading {
    std::shared_ptr<SaveData> record;  // null when the input was refused
    std::string problem;               // why, in one line for the player
};

// Spaces and line breaks anywhere in the text are ignored.
SaveReading ReadSaveText(std::string_view text);
// The content of a file the player brings: a save text, or a save file as the game writes it.
SaveReading ReadSaveFileContent(std::span<const std::uint8_t> bytes);

}  // namespace bakehouse
