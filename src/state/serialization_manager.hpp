#pragma once
// The local save: the whole record in one file, "saves/<name>.save" in the data folder,
// as one MS-NRBF stream. A save replaces the file crash-safely, so the last good save
// survives a crash, a kill or a full disk, and keeps a few older generations in
// "saves/backups". A file that cannot be read is moved aside, one that had to be repaired
// is copied aside (both kept for recovery by hand), and the game goes on from the newest
// good backup when there is one.
//
// Only one running copy of the game owns a data folder: the first to save or load there
// holds an advisory lock on it for as long as it runs. Another copy still reads the
// save but never writes, so it cannot overwrite the first copy's progress.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "state/save_codec.hpp"
#include "state/save_data.hpp"

namespace bakehouse::SerializationManager {

// A larger file is not a save of ours and is not read.
inline constexpr std::size_t kLargestSaveBytes = bakehouse::kLargestSaveBytes;

// Backups kept: the newest save of each of the last hours, and of each of the last days
// before them, within a total size; "newest" in the order they were written, whatever
// the clock said.
inline constexpr int kHourlyBackups = 6;
inline constexpr int kDailyBackups = 7;
inline constexpr std::size_t kLargestBackupBytes = 32u << 20;

// Writes the record and refreshes this hour's backup; false, with the reason in the
// log, when it could not be written or another running copy owns the data folder.
bool Save(std::string_view saveName, const SaveData& saveData);

// The same without waiting on the disk: the bytes are made at once, and the save writer
// writes them (state/save_writer.hpp); a failure is logged on the main thread once the
// write has ended. False when nothing is written (not a plain name, another copy owns the
// data folder).
bool SaveInBackground(std::string_view saveName, const SaveData& saveData);

// Reads the save. A missing file is first created from the record in force, so a new
// game reads back a copy of its initial record. A file that cannot be read or had to be
// repaired gives the newest good backup instead; without one, the repaired record, or
// nothing when the file cannot be read or the name is not a plain file name. A file that
// exists but cannot be opened or read (no permission, an input-output error) with no good
// backup is left as it is, and nothing is saved for the rest of the run (MaySave).
std::shared_ptr<SaveData> Load(std::string_view path);

// Where the save of that name lives, and where its backups go.
std::filesystem::path SavePath(std::string_view saveName);
std::filesystem::path BackupFolder();

// Whether this process owns the data folder in force (takes it when nobody holds it). A
// lock that is a link, a folder or anything but a regular file counts as held by another.
bool OwnsDataFolder();

// Whether a save may be written now: the folder is owned, and the save found there was not
// one that exists but could not be read (and had no backup to go on from).
bool MaySave();
// Why the game is not being saved, in words for the player; empty while saves succeed.
std::string SavingProblem();
// Nothing was written in the whole run, though a save was asked for or may not be made.
bool NeverSaved();

}  // namespace bakehouse::SerializationManager
