/*
 * Wraps save bytes as prefixed Base64 text with a trailing checksum, and turns pasted text or a
 * file's content back into a record. A file that opens with the prefix, after optional white
 * space, takes the text path; other content goes to the decoder as raw bytes. Both paths end in
 * DecodeRecord, so they share one set of decoding rules. The text path checks length, prefix,
 * Base64 and checksum before it decodes. A refusal is a null record with a line for the player,
 * while the decoder's own reason goes to the log. Nothing here puts the record in force.
 */
#include "state/save_text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/platform.hpp"
#include "state/playable_ranges.hpp"

namespace bakehouse {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kChecksumDigits = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string Base64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Absent bytes count as zero, so the spare bits of a short last group are zero, as
        // FromBase64 demands. The single byte 0x4D gives the group 0x4D0000, whose digits 19 and
        // 16 make "TQ==".
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= left ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return text;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: whole groups of four, padding only at the end, no stray bits.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    // Empty Base64 is refused too, so the text made from no bytes does not read back.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    // Stops at two: a third '=' stays among the digits, where Base64Value refuses it.
    std::size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    const std::size_t digits = text.size() - padding;
    for (std::size_t i = 0; i < digits; ++i) {
        const int value = Base64Value(text[i]);
        if (value < 0) return std::nullopt;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // Two digits carry 12 bits, one byte and four spare. "TQ==" leaves 0x4D0 and yields 0x4D;
    // "TR==" leaves 0x4D1 and is refused, so each byte string has just one accepted spelling.
    if (padding == 2) {
        if (group & 0xf) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        // Three digits carry 18 bits: two bytes and two spare bits.
        if (group & 0x3) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

std::optional<std::uint32_t> FromHex(std::string_view text) {
    // The exact length catches a cut checksum and keeps the shifts below within 32 bits.
    if (text.size() != kChecksumDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

SaveReading Refused(std::string problem) { return {nullptr, std::move(problem)}; }

// The same decoding, limits and value rules as a load: a text or file that a load would
// not take as it stands is never offered.
SaveReading DecodeRecord(std::span<const std::uint8_t> bytes, std::string_view what) {
    std::string error;
    SaveRepairs repairs;
    std::shared_ptr<SaveData> record = DecodePlayableSave(bytes, &error, &repairs);
    if (!record) {
        engine::Log::Warning("An imported " + std::string(what) + " holds no game record: " + error);
        return Refused("This " + std::string(what) + " holds no Bakehouse game.");
    }
    // Looks at dropped and clamped only; a record with nothing but corrected values passes and is
    // logged below.
    if (!repairs.empty()) {
        engine::Log::Warning("An imported " + std::string(what) + " holds a damaged game: " + repairs.Describe());
        return Refused("This " + std::string(what) + " holds a damaged game; nothing was imported.");
    }
    if (!repairs.corrected.empty())
        engine::Log::Warning("An imported " + std::string(what) + " had values held in range: " + repairs.Describe());
    return {std::move(record), {}};
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // The reflected CRC-32 polynomial, so bits leave at the low end; the main loop must
            // shift right as well.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // Starting from all ones makes leading zero bytes count. No bytes at all give 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string EncodeSaveText(std::span<const std::uint8_t> saveBytes) {
    char checksum[kChecksumDigits + 1];
    std::snprintf(checksum, sizeof checksum, "%08X", static_cast<unsigned>(Crc32(saveBytes)));
    return std::string(kSaveTextPrefix) + Base64(saveBytes) + ":" + checksum;
}

SaveReading ReadSaveText(std::string_view text) {
    // Measured before white space is removed, so an overlong paste is never copied.
    if (text.size() > kLongestSaveText) return Refused("This text is far too long to be a save.");
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text)
        if (!IsSpace(c)) compact += c;
    if (compact.empty()) return Refused("There is no save text to import.");
    if (!std::string_view(compact).starts_with(kSaveTextPrefix))
        return Refused("This is not a save text: it should begin with " + std::string(kSaveTextPrefix));
    // The prefix ends in a colon of its own; left in, it would pass for the checksum's separator.
    const std::string_view body = std::string_view(compact).substr(kSaveTextPrefix.size());
    const auto colon = body.rfind(':');
    if (colon == std::string_view::npos) return Refused("This save text is cut short: its checksum is missing.");
    const auto bytes = FromBase64(body.substr(0, colon));
    if (!bytes) return Refused("This save text is damaged: it is not valid Base64.");
    // The text limit alone is too loose: 2 MiB of Base64 can hold 1.5 MiB of bytes, above the 1
    // MiB a save may have.
    if (bytes->size() > kLargestSaveBytes) return Refused("This text is far too long to be a save.");
    const auto checksum = FromHex(body.substr(colon + 1));
    if (!checksum) return Refused("This save text is cut short: its checksum is missing.");
    if (*checksum != Crc32(*bytes)) return Refused("This save text is damaged: its checksum does not match.");
    return DecodeRecord(*bytes, "save text");
}

SaveReading ReadSaveFileContent(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
    // Only leading white space is skipped for this test; ReadSaveText gets the whole content and
    // applies its own length limit.
    if (std::string_view(first, text.end()).starts_with(kSaveTextPrefix)) return ReadSaveText(text);
    if (bytes.empty()) return Refused("This file is empty.");
    if (bytes.size() > kLargestSaveBytes) return Refused("This file is far too large to be a save.");
    return DecodeRecord(bytes, "file");
}

}  // namespace bakehouse
