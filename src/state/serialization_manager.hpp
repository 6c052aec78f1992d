#pragma once
// The local save: the whole record in one file, "saves/<name>.save" in the data folder,
// as one MS-NRBF stream. A save replaces the file crash-safely, so the last good save
// survives a crash, a kill or a full disk; a file that cannot be read is moved aside
// (kept, for recovery by hand) and the record in force carries on.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "state/save_data.hpp"

namespace bakehouse::SerializationManager {

// No save comes near this; a larger file is not a save of ours and is not read.
inline constexpr std::size_t kLargestSaveBytes = 64u << 20;

// Writes the record; false, with the reason in the log, when it could not be written.
bool Save(std::string_view saveName, const SaveData& saveData);

// Reads the save. A missing file is first created from the record in force, so a new
// game reads back a copy of its initial record. Nothing when the file cannot be read or
// the name is not a plain file name.
std::shared_ptr<SaveData> Load(std::string_view path);

// Where the save of that name lives.
std::filesystem::path SavePath(std::string_view saveName);

}  // namespace bakehouse::SerializationManager
