#include "state/serialization_manager.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "engine/gcc_restrict.hpp"
#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/kept_games.hpp"
#include "state/playable_ranges.hpp"
#include "state/player_properties.hpp"
#include "state/save_codec.hpp"
#include "state/save_writer.hpp"

namespace bakehouse::SerializationManager {
namespace {

namespace fs = std::filesystem;

// A missing save is created from the record in force; after this many attempts that
// leave no file, the load gives up.
constexpr int kCreationAttempts = 5;

bool CheckPlainName(std::string_view name) {
    if (IsPlainName(name)) return true;
    BAKEHOUSE_STRING_PREFIX_BEGIN
    engine::Log::Error("\"" + std::string(name) + "\" is not a plain save name; nothing is read or written.");
    BAKEHOUSE_STRING_PREFIX_END
    return false;
}

// The data folder this process has claimed, and whether the claim held. A refusal lasts
// for the life of the process: taking over once the other copy quits would overwrite
// its last save with this copy's older progress.
struct FolderClaim {
    fs::path folder;
    int lockFile = -1;
    bool owned = false;
};

FolderClaim& claim() {
    static FolderClaim held;
    return held;
}

// Why this process is not saving, for the player, and whether it ever saved.
struct SavingState {
    std::string problem;
    bool attempted = false;
    bool saved = false;
    // The save in the folder exists but could not be read and no backup stood in: a save
    // from here would replace a game that may still be whole.
    bool unreadableSave = false;
};

SavingState& saving() {
    static SavingState state = [] {
        engine::RegisterProcessReset([] { saving() = SavingState{}; });
        return SavingState{};
    }();
    return state;
}

void Claim(const fs::path& folder) {
    FolderClaim& held = claim();
    if (held.lockFile >= 0) ::close(held.lockFile);
    held = FolderClaim{folder, -1, true};
    if (folder.empty()) return;  // no data folder set: nothing to claim
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path lockPath = folder / "bakehouse.lock";
    // Never through a link, and never waiting on a FIFO.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    held.lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (held.lockFile < 0 && errno != ELOOP) held.lockFile = ::open(lockPath.c_str(), O_RDONLY | kFlags);
    struct stat status {};
    const bool linkOrOther = held.lockFile < 0 ? errno == ELOOP
                                               : ::fstat(held.lockFile, &status) != 0 || !S_ISREG(status.st_mode);
    if (linkOrOther) {
        // Something else stands where the lock lives: another program may be using the folder.
        if (held.lockFile >= 0) ::close(held.lockFile);
        held.lockFile = -1;
        held.owned = false;
        engine::Log::Error("The lock " + lockPath.string() + " is not a regular file; the folder is taken as locked "
                           "by something else, and this copy does not save.");
        return;
    }
    if (held.lockFile < 0) {
        // Nobody can lock a folder this process cannot open a file in; saving there
        // fails with its own reason.
        engine::Log::Warning("The data folder " + folder.string() + " cannot be locked; it is used unlocked.");
        return;
    }
    int result;
    do result = ::flock(held.lockFile, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        held.owned = false;
        engine::Log::Error("Another copy of the game is running on the data folder " + folder.string() +
                           "; this copy does not save, so that it cannot overwrite that copy's progress.");
        return;
    }
    // Nobody else writes here now: whatever a killed write left behind is stale.
    int removed = 0;
    for (const fs::path& saves : {folder / "saves", folder / "saves" / "backups"}) removed += RemoveStaleTemporaries(saves);
    if (removed > 0)
        engine::Log::Info("Removed " + std::to_string(removed) + " temporary files of saves that never finished.");
}

// --- backups ---

// "YYYYMMDD-HH" of a game-clock time, in UTC.
std::string HourStamp(int time) { return PlayerProperties::UtcFileStamp(time).substr(0, 11); }

// A backup's name: "<name>-YYYYMMDD-HH-<n>.save", the hour of the game clock it was
// written in and its place in the order of writing, which alone says which is newer: a
// clock set back or forward moves the hours, never the order. Older builds wrote no
// number; their backups come before every numbered one.
struct Backup {
    std::string stamp;
    std::uint64_t sequence = 0;
    fs::path path;
};

std::optional<Backup> ParseBackupName(const fs::path& path, std::string_view saveName) {
    const std::string name = path.filename().string();
    const std::string prefix = std::string(saveName) + "-";
    constexpr std::string_view kExtension = ".save";
    constexpr std::size_t kStampLength = 11;
    constexpr std::size_t kLongestSequence = 18;
    if (name.size() < prefix.size() + kStampLength + kExtension.size() || !name.starts_with(prefix) ||
        !name.ends_with(kExtension))
        return std::nullopt;
    std::string stamp = name.substr(prefix.size(), kStampLength);
    const bool wellFormed = stamp[8] == '-' && std::all_of(stamp.begin(), stamp.end(), [](char c) {
                                return c == '-' || std::isdigit(static_cast<unsigned char>(c));
                            });
    if (!wellFormed) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(
        prefix.size() + kStampLength, name.size() - prefix.size() - kStampLength - kExtension.size());
    Backup backup{std::move(stamp), 0, path};
    if (rest.empty()) return backup;
    const std::string_view digits = rest.substr(1);
    if (rest.front() != '-' || digits.empty() || digits.size() > kLongestSequence ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    backup.sequence = std::stoull(std::string(digits));
    return backup;
}

// The backups of `saveName` in `folder`, newest written first; other files are left alone.
std::vector<Backup> BackupsOf(const fs::path& folder, std::string_view saveName) {
    std::vector<Backup> backups;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code))
        if (auto backup = ParseBackupName(entry.path(), saveName); backup && entry.is_regular_file(code))
            backups.push_back(*std::move(backup));
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        return std::tie(a.sequence, a.stamp) > std::tie(b.sequence, b.stamp);
    });
    return backups;
}

// Keeps, newest written first, the newest of each of the last hours and of each of the
// days before them, within the size bound.
void PruneBackups(const fs::path& folder, std::string_view saveName) {
    std::set<std::string> hours;
    std::set<std::string> days;
    int dailies = 0;
    std::uintmax_t bytes = 0;
    bool first = true;
    for (const Backup& backup : BackupsOf(folder, saveName)) {
        const std::string day = backup.stamp.substr(0, 8);
        bool keep = true;
        if (!hours.contains(backup.stamp) && hours.size() < static_cast<std::size_t>(kHourlyBackups)) {
            hours.insert(backup.stamp);
            days.insert(day);
        } else if (!hours.contains(backup.stamp) && !days.contains(day) && dailies < kDailyBackups) {
            ++dailies;
            days.insert(day);
        } else {
            keep = false;
        }
        std::error_code code;
        const std::uintmax_t size = fs::file_size(backup.path, code);
        if (keep && !first && bytes + size > kLargestBackupBytes) keep = false;
        if (keep) {
            bytes += size;
            first = false;
        } else {
            fs::remove(backup.path, code);
        }
    }
}

// The hour's backup is refreshed at most this often: every autosave rewriting it would
// wait on the disk twice more for a copy that the save itself already holds.
constexpr int kBackupRefreshSeconds = 60;

// The backup this process wrote last for each save, and when.
struct WrittenBackup {
    fs::path path;
    std::string stamp;
    int time = 0;
};
std::map<std::string, WrittenBackup, std::less<>>& lastBackups() {
    static std::map<std::string, WrittenBackup, std::less<>> written = [] {
        engine::RegisterProcessReset([] { lastBackups().clear(); });
        return std::map<std::string, WrittenBackup, std::less<>>{};
    }();
    return written;
}

// A save as the main thread makes it: its bytes, where they go, and whether this hour's
// backup is due; the disk is left to Write, from any thread.
struct PreparedSave {
    std::string name;
    std::vector<std::uint8_t> bytes;
    fs::path file;
    fs::path backupFolder;
    std::string backupStamp;  // the hour of a backup that is due; empty: none is
    fs::path backup;          // this process's own file of that hour, rewritten; empty: a new one
    int now = 0;
};

// What Write met, for Report to tell on the main thread.
struct WriteOutcome {
    bool written = false;
    std::string error;        // of the save, when not written
    bool backupWritten = false;
    fs::path backup;          // where it went
    std::string backupError;  // of a backup that was due
};

std::optional<PreparedSave> Prepare(std::string_view saveName, const SaveData& saveData) {
    if (!CheckPlainName(saveName)) return std::nullopt;
    saving().attempted = true;
    if (!MaySave()) return std::nullopt;
    PreparedSave save{std::string(saveName), EncodeSaveData(saveData), SavePath(saveName), BackupFolder(), {}, {},
                      PlayerProperties::GetCurrentTimeInSeconds()};
    const std::string stamp = HourStamp(save.now);
    const auto last = lastBackups().find(saveName);
    const bool sameHour = last != lastBackups().end() && last->second.stamp == stamp;
    // A new hour's file is due at once, and so is any after a clock set back.
    if (sameHour && save.now >= last->second.time && save.now - last->second.time < kBackupRefreshSeconds) return save;
    save.backupStamp = stamp;
    // Within the hour this process's own file is rewritten: it is the newest written.
    if (sameHour) save.backup = last->second.path;
    return save;
}

WriteOutcome Write(const PreparedSave& save) {
    WriteOutcome outcome;
    outcome.written = ReplaceFileDurably(save.file, save.bytes, &outcome.error);
    if (!outcome.written || save.backupStamp.empty()) return outcome;
    outcome.backup = save.backup;
    if (outcome.backup.empty()) {
        // Numbered after the newest there is; writes run one at a time, so no two take one number.
        const std::vector<Backup> existing = BackupsOf(save.backupFolder, save.name);
        const std::uint64_t next = existing.empty() ? 1 : existing.front().sequence + 1;
        outcome.backup =
            save.backupFolder / (save.name + "-" + save.backupStamp + "-" + std::to_string(next) + ".save");
    }
    outcome.backupWritten = ReplaceFileDurably(outcome.backup, save.bytes, &outcome.backupError);
    PruneBackups(save.backupFolder, save.name);
    return outcome;
}

bool Report(const PreparedSave& save, const WriteOutcome& outcome) {
    SavingState& state = saving();
    if (!outcome.written) {
        // Said once; every later autosave tries again without a word until one succeeds.
        if (state.problem.empty()) engine::Log::Error("The game could not be saved: " + outcome.error);
        state.problem = "The folder " + save.file.parent_path().string() + " cannot be written: the game is not saved.";
        return false;
    }
    if (!state.problem.empty()) engine::Log::Info("The game is saved again.");
    state.problem.clear();
    state.saved = true;
    if (outcome.backupWritten)
        lastBackups()[save.name] = {outcome.backup, save.backupStamp, save.now};
    else if (!save.backupStamp.empty())
        engine::Log::Warning("A backup of the save was not written: " + outcome.backupError);
    return true;
}

struct GoodBackup {
    std::shared_ptr<SaveData> record;
    fs::path path;
};

// The newest backup that reads whole, with nothing to repair.
std::optional<GoodBackup> NewestGoodBackup(std::string_view saveName) {
    for (const Backup& backup : BackupsOf(BackupFolder(), saveName)) {
        const FileContent content = ReadWholeFile(backup.path, kLargestSaveBytes);
        if (content.outcome != FileContent::Outcome::Read) continue;
        SaveRepairs repairs;
        if (auto record = DecodePlayableSave(content.bytes, nullptr, &repairs); record && repairs.empty())
            return GoodBackup{std::move(record), backup.path};
    }
    return std::nullopt;
}

// --- recovery ---

// Keeps a save that the game cannot use under another name, before the next save replaces
// it. The name tells the two reasons apart: "not-a-save" when the file holds no save of
// ours, "unreadable" when it could not be read at all (the bytes may still be good).
enum class Unusable { NotASave, Unreadable };

void KeepAside(const fs::path& file, Unusable reason, const std::string& why) {
    const bool notASave = reason == Unusable::NotASave;
    const std::string what = "The save " + file.string() + (notASave ? " is not a save" : " could not be read");
    std::string error;
    if (const auto aside = MoveAside(file, notASave ? "not-a-save" : "unreadable", &error))
        engine::Log::Error(what + " (" + why + "); it is kept as " + aside->string() + ".");
    else
        engine::Log::Error(what + " (" + why + ") and cannot be kept aside: " + error);
}

void KeepDamaged(std::string_view saveName, std::span<const std::uint8_t> bytes, const SaveRepairs& repairs) {
    const std::string what = "The save " + SavePath(saveName).string() + " had to be repaired (" + repairs.Describe() + ")";
    const KeptGames::Kept kept =
        KeptGames::Keep(KeptGames::LocalFolder(), saveName, {bytes, nullptr, std::nullopt}, "damaged", nullptr);
    if (kept.ok())
        engine::Log::Error(what + "; it is kept as " + kept.path.string() + ".");
    else
        engine::Log::Error(what + " and could not be kept aside: " + kept.error);
}

// A save that another build wrote (an older layout, or .NET's) is rewritten in this build's
// layout by the next save: its own bytes are kept first.
void KeepOtherLayout(std::string_view saveName, std::span<const std::uint8_t> bytes, const SaveData& record) {
    if (std::ranges::equal(EncodeSaveData(record), bytes)) return;
    const KeptGames::Kept kept =
        KeptGames::Keep(KeptGames::LocalFolder(), saveName, {bytes, &record, std::nullopt}, "other-build", nullptr);
    if (kept.outcome == KeptGames::Kept::Outcome::Written)
        engine::Log::Info("The save was written by another build; its bytes are kept as " + kept.path.string() + ".");
}

// After the save could not be used as it stands: the newest good backup, else
// `repaired` (or nothing). What the game goes on with becomes the save at once, so a
// second load reads the same record.
std::shared_ptr<SaveData> Recover(std::string_view saveName, std::shared_ptr<SaveData> repaired, bool owner) {
    const std::string file = SavePath(saveName).string();
    std::shared_ptr<SaveData> chosen = std::move(repaired);
    if (auto backup = NewestGoodBackup(saveName)) {
        engine::Log::Error("The game goes on from the backup " + backup->path.string() + " instead of " + file + ".");
        chosen = std::move(backup->record);
    } else if (chosen) {
        engine::Log::Warning("There is no good backup of " + file + "; the game goes on with the repaired record.");
    } else {
        engine::Log::Error("There is no good backup of " + file + "; the game goes on with the record in force.");
    }
    if (chosen && owner) Save(saveName, *chosen);
    return chosen;
}

}  // namespace

fs::path SavePath(std::string_view saveName) {
    return engine::DataFolder::Path() / "saves" / (std::string(saveName) + ".save");
}

fs::path BackupFolder() { return engine::DataFolder::Path() / "saves" / "backups"; }

bool OwnsDataFolder() {
    if (claim().folder != engine::DataFolder::Path()) Claim(engine::DataFolder::Path());
    return claim().owned;
}

bool MaySave() { return OwnsDataFolder() && !saving().unreadableSave; }

std::string SavingProblem() {
    if (!OwnsDataFolder()) return "Another copy of the game is running: this one does not save.";
    return saving().problem;
}

bool NeverSaved() { return !saving().saved && (saving().attempted || !MaySave()); }

bool Save(std::string_view saveName, const SaveData& saveData) {
    const std::optional<PreparedSave> save = Prepare(saveName, saveData);
    return save && Report(*save, Write(*save));
}

bool SaveInBackground(std::string_view saveName, const SaveData& saveData) {
    std::optional<PreparedSave> prepared = Prepare(saveName, saveData);
    if (!prepared) return false;
    const auto save = std::make_shared<const PreparedSave>(std::move(*prepared));
    const auto outcome = std::make_shared<WriteOutcome>();
    SaveWriter::Queue({"save:" + save->file.string(),
                       [save, outcome] {
                           *outcome = Write(*save);
                           return outcome->written;
                       },
                       // A write replaced by a newer one before it began has nothing to tell.
                       [save, outcome](bool) {
                           if (outcome->written || !outcome->error.empty()) Report(*save, *outcome);
                       }});
    return true;
}

std::shared_ptr<SaveData> Load(std::string_view path) {
    if (!CheckPlainName(path)) return nullptr;
    const bool owner = OwnsDataFolder();
    const fs::path file = SavePath(path);
    FileContent content = ReadWholeFile(file, kLargestSaveBytes);
    for (int attempt = 0; owner && content.outcome == FileContent::Outcome::Missing && attempt < kCreationAttempts;
         ++attempt) {
        Save(path, SaveData::current());
        content = ReadWholeFile(file, kLargestSaveBytes);
    }
    switch (content.outcome) {
        case FileContent::Outcome::Missing:
            engine::Log::Error("No save could be created at " + file.string() + ".");
            return nullptr;
        case FileContent::Outcome::Refused:
            if (owner) KeepAside(file, Unusable::NotASave, content.error);
            return Recover(path, nullptr, owner);
        case FileContent::Outcome::Failed:
            // The bytes may still be whole: without a backup to go on from, nothing is
            // written over them, and the game plays unsaved.
            if (owner && !NewestGoodBackup(path)) {
                saving().unreadableSave = true;
                saving().problem = "Your save cannot be read: this game plays without saving over it.";
                engine::Log::Error("The save " + file.string() + " could not be read (" + content.error +
                                   ") and has no good backup; it is left as it is, and this game is not saved.");
                return nullptr;
            }
            if (owner) KeepAside(file, Unusable::Unreadable, content.error);
            return Recover(path, nullptr, owner);
        case FileContent::Outcome::Read:
            break;
    }
    std::string error;
    SaveRepairs repairs;
    std::shared_ptr<SaveData> record = DecodePlayableSave(content.bytes, &error, &repairs);
    if (!record) {
        if (owner) KeepAside(file, Unusable::NotASave, error);
        return Recover(path, nullptr, owner);
    }
    if (repairs.empty()) {
        if (!repairs.corrected.empty())
            engine::Log::Warning("The save " + file.string() + " held values no play makes, now in range (" +
                                 repairs.Describe() + ").");
        if (owner) KeepOtherLayout(path, content.bytes, *record);
        return record;
    }
    if (owner) KeepDamaged(path, content.bytes, repairs);
    return Recover(path, std::move(record), owner);
}

}  // namespace bakehouse::SerializationManager
