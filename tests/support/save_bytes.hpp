#pragma once
// Save files as bytes on disk, and the one-bit damage a disk or a copy can do to them.

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"

namespace bakehouse::testing {

// The names in a folder, sorted; none when it does not exist.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Leaves `record` as the save of the data folder `data`, as a game that quit would. Unlike
// a save through the game's own code, it leaves the folder free for the game that the
// test starts on it: a process that saves there holds the folder until it ends.
inline bool PlantSave(const std::filesystem::path& data, const SaveData& record) {
    return ReplaceFileDurably(data / "saves" / "Save.save", EncodeSaveData(record));
}

// The record of the save file at `path`; null when there is none or it does not decode.
// Reads as any program would, so a game running on the folder keeps it.
inline std::shared_ptr<SaveData> ReadSave(const std::filesystem::path& path) {
    const FileContent file = ReadWholeFile(path, SerializationManager::kLargestSaveBytes);
    return file.outcome == FileContent::Outcome::Read ? DecodeSaveData(file.bytes) : nullptr;
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::shared_ptr<SaveData> DecodeFile(const std::filesystem::path& path) { return DecodeSaveData(FileBytes(path)); }

// Flips the lowest bit of the last letter of every length-prefixed `name` in the stream
// (a member or class name as the stream spells it); false when there is none.
inline bool FlipLastBitOfName(std::vector<std::uint8_t>& bytes, std::string_view name) {
    bool flipped = false;
    for (std::size_t at = 1; at + name.size() <= bytes.size(); ++at) {
        if (static_cast<std::size_t>(bytes[at - 1]) != name.size() || std::string_view(reinterpret_cast<const char*>(&bytes[at]), name.size()) != name)
            continue;
        bytes[at + name.size() - 1] ^= 1;
        flipped = true;
    }
    return flipped;
}

// The save of `record` with the numbers the game never writes (not-a-number, infinities)
// put straight into the stream: each member named in `raw` is written with a marker first,
// whose eight bytes are then replaced by the raw value's.
inline std::vector<std::uint8_t> EncodeWithRawDoubles(SaveData record,
                                                      std::vector<std::pair<double SaveData::*, double>> raw) {
    double marker = 1234567.890625;
    std::vector<std::pair<double, double>> markers;
    for (const auto& [member, value] : raw) {
        record.*member = marker;
        markers.emplace_back(marker, value);
        marker += 1;
    }
    std::vector<std::uint8_t> bytes = EncodeSaveData(record);
    for (const auto& [placeholder, value] : markers) {
        std::uint8_t from[8], to[8];
        std::memcpy(from, &placeholder, 8);
        std::memcpy(to, &value, 8);
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(from), std::end(from));
        if (at != bytes.end()) std::copy(std::begin(to), std::end(to), at);
    }
    return bytes;
}

}  // namespace bakehouse::testing
