#pragma once
// The save file's bytes: the SaveData graph as one MS-NRBF stream, laid out as
// .NET's BinaryFormatter lays out the game's record classes, so either side reads
// the other's files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/save_data.hpp"

namespace bakehouse {

// The library the record classes are written as belonging to.
inline constexpr std::string_view kRecordLibrary = "BakeryRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// No save comes near this (a late game writes some tens of kilobytes); every door into the
// record refuses a larger one unread.
inline constexpr std::size_t kLargestSaveBytes = 1u << 20;

std::vector<std::uint8_t> EncodeSaveData(const SaveData& record);

// What a load had to change to make a record of the bytes. `dropped`: what the file
// holds that the record could not take (an unknown member or class, a value of another
// type, a table that does not read). `clamped`: values no play produces, held in range in
// a way that changes what the player owns. `corrected`: such values held where they own
// nothing (a rate recomputed at the next pass, a sound level). A save of an older build,
// which only lacks members, needs none of them.
struct SaveRepairs {
    std::vector<std::string> dropped;
    std::vector<std::string> clamped;
    std::vector<std::string> corrected;

    // Nothing the player had was lost or changed: the record may stand for the file.
    bool empty() const { return dropped.empty() && clamped.empty(); }
    // "dropped ...; clamped ...; corrected ..." for the log.
    std::string Describe() const;
};

// Reads members by name: a file from an older or newer layout loads what it
// holds, and members that are missing or of another type keep their initial
// values. Only the game's record classes are built; an object of any other class
// name is skipped. Element objects shared between arrays stay shared. Returns
// nullptr (and says why in `error`) when the bytes do not read or the root is not
// a SaveData; bytes after the stream's end are ignored. `repairs` hears what had
// to be dropped; values are kept bit for bit (DecodePlayableSave clamps them).
std::shared_ptr<SaveData> DecodeSaveData(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                         SaveRepairs* repairs = nullptr);

}  // namespace bakehouse
