#include "services/cloud_conflicts.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/platform.hpp"
#include "state/date_time.hpp"
#include "state/durable_file.hpp"
#include "state/playable_ranges.hpp"
#include "state/serialization_manager.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLargestDescriptionBytes = 64 * 1024;

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
bool AllLettersOrDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// When Syncthing made a conflict copy, and of whose change.
struct SyncthingStamp {
    std::int64_t seconds;  // since 1970, in the time of the computer that made it
    std::string device;
};

// ".sync-conflict-YYYYMMDD-HHMMSS", followed since Syncthing 0.14 by "-" and the short ID
// of the device that made the losing change.
std::optional<SyncthingStamp> ParseSyncthingMarker(std::string_view marker) {
    constexpr std::string_view prefix = ".sync-conflict-";
    if (!marker.starts_with(prefix)) return std::nullopt;
    marker.remove_prefix(prefix.size());
    if (marker.size() < 15 || !AllDigits(marker.substr(0, 8)) || marker[8] != '-' || !AllDigits(marker.substr(9, 6)))
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t digits) { return std::stoi(std::string(marker.substr(at, digits))); };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(4, 2))},
                              day{static_cast<unsigned>(number(6, 2))}};
    const int hour = number(9, 2), minute = number(11, 2), second = number(13, 2);
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    SyncthingStamp stamp{sys_days(date).time_since_epoch() / 1s + hour * 3600 + minute * 60 + second, ""};
    marker.remove_prefix(15);
    if (marker.empty()) return stamp;
    if (marker.size() < 2 || marker[0] != '-' || !AllLettersOrDigits(marker.substr(1))) return std::nullopt;
    stamp.device = marker.substr(1);
    return stamp;
}

// Syncthing stamps each conflict copy as it makes it, so the description of a save may
// carry a stamp a second or two apart from the save's; it names the same device.
constexpr std::int64_t kSameConflictSeconds = 10;

// " (conflicted copy 2026-12-24 183000)" as Nextcloud writes it, " (Ann's conflicted copy
// 2026-12-24)" as Dropbox does.
bool IsConflictedCopyMarker(std::string_view marker) {
    return marker.size() > 3 && marker.starts_with(" (") && marker.ends_with(")") &&
           marker.find("conflicted copy") != std::string_view::npos;
}

std::string FileName(const std::string& stem, std::string_view extension) { return stem + std::string(extension); }

// One copy of the game: the main saved game (empty marker) or a conflict copy.
struct Copy {
    std::string stem;             // of its save: "<name><marker>"
    std::string descriptionStem;  // of its description, which Syncthing may stamp apart
    bool isMain = false;
    bool exists = false;
    FileContent save{};
    std::shared_ptr<SaveData> record{};  // set when the save reads as a game
    bool damaged = false;                // it reads only with values held in range
};

bool IsRegularFile(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads the copy's save, never opening anything but a regular file (a FIFO would block).
void ReadCopy(const fs::path& folder, Copy& copy) {
    const fs::path path = folder / FileName(copy.stem, kSavedGameExtension);
    struct stat status {};
    copy.exists = ::lstat(path.c_str(), &status) == 0;
    if (!copy.exists) return;
    if (!S_ISREG(status.st_mode)) {
        engine::Log::Warning("Game services: " + path.string() + " is not a regular file and takes no part");
        return;
    }
    copy.save = ReadWholeFile(path, SerializationManager::kLargestSaveBytes);
    std::string error = copy.save.error;
    SaveRepairs repairs;
    if (copy.save.outcome == FileContent::Outcome::Read)
        copy.record = DecodePlayableSave(copy.save.bytes, &error, &repairs);
    // Read as the local save is: a damaged copy is kept, but never stands for the game.
    copy.damaged = copy.record && !repairs.empty();
    if (copy.damaged)
        engine::Log::Warning("Game services: " + path.string() + " had to be repaired (" + repairs.Describe() +
                             ") and cannot win");
    if (!copy.record)
        engine::Log::Warning("Game services: " + path.string() + " does not read as a saved game (" + error +
                             ") and takes no part");
}

// Damaged play times never beat a real one.
double SanePlayTime(const SaveData& record) {
    return std::isfinite(record.playTimeLocal) && record.playTimeLocal >= 0 ? record.playTimeLocal : -1;
}

// Larger wins; the main saved game wins a full tie, then the first name, so that two
// computers settling the same copies keep the same game.
auto RankOf(const Copy& copy, ConflictResolutionStrategy strategy) {
    const double playTime = SanePlayTime(*copy.record);
    const int savedAt = copy.record->LastSavedTime;
    return strategy == ConflictResolutionStrategy::UseMostRecentlySaved
               ? std::tuple(static_cast<double>(savedAt), playTime, copy.isMain)
               : std::tuple(playTime, static_cast<double>(savedAt), copy.isMain);
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The description stored beside the copy, or one written from its save time.
std::vector<std::uint8_t> DescriptionOf(const fs::path& folder, const Copy& copy) {
    const fs::path path = folder / FileName(copy.descriptionStem, kDescriptionExtension);
    if (!copy.descriptionStem.empty() && IsRegularFile(path)) {
        FileContent stored = ReadWholeFile(path, kLargestDescriptionBytes);
        if (stored.outcome == FileContent::Outcome::Read) return std::move(stored.bytes);
    }
    const DateTime savedAt =
        DateTime::UnixEpoch() + std::chrono::duration_cast<DateTime::Ticks>(std::chrono::seconds(copy.record->LastSavedTime));
    return TextBytes("Last save : " + savedAt.ToLocalTime().ToString());
}

// A stem under which both files of a copy fit in the conflicts folder.
fs::path FreeStemIn(const fs::path& conflicts, const std::string& stem) {
    for (int number = 1;; ++number) {
        const std::string candidate = number == 1 ? stem : stem + "-" + std::to_string(number);
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(conflicts / FileName(candidate, kSavedGameExtension), ignored)) &&
            !fs::exists(fs::symlink_status(conflicts / FileName(candidate, kDescriptionExtension), ignored)))
            return conflicts / candidate;
    }
}

class Settlement {
public:
    Settlement(fs::path folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

    // Moves a copy's files, those that exist, into the conflicts folder, both under the
    // stem of its save (or of its description, when it has no save).
    bool MoveIntoConflicts(const std::string& saveStem, const std::string& descriptionStem) {
        if (!EnsureConflictsFolder()) return false;
        const fs::path destination = FreeStemIn(Conflicts(), saveStem.empty() ? descriptionStem : saveStem);
        for (const auto& [stem, extension] : {std::pair{saveStem, kSavedGameExtension},
                                              std::pair{descriptionStem, kDescriptionExtension}}) {
            if (stem.empty()) continue;
            const fs::path from = folder_ / FileName(stem, extension);
            std::error_code error;
            if (!fs::exists(fs::symlink_status(from, error))) continue;
            const fs::path to = FileName(destination.string(), extension);
            fs::rename(from, to, error);
            if (error) return Fail("cannot move " + from.string() + " into " + Conflicts().string() + ": " + error.message());
            engine::Log::Info("Game services: moved " + from.filename().string() + " to " + to.string());
        }
        return true;
    }

    // Keeps the main saved game's current files in the conflicts folder, written whole
    // before the caller replaces them. A save that could not be read at all is moved.
    bool KeepMainInConflicts(const Copy& main) {
        if (!main.exists) return true;
        if (main.save.outcome != FileContent::Outcome::Read) return MoveIntoConflicts(main.stem, main.descriptionStem);
        if (!EnsureConflictsFolder()) return false;
        const fs::path destination = FreeStemIn(Conflicts(), main.stem);
        std::string error;
        const fs::path description = folder_ / FileName(main.descriptionStem, kDescriptionExtension);
        if (IsRegularFile(description)) {
            const FileContent text = ReadWholeFile(description, kLargestDescriptionBytes);
            if (text.outcome == FileContent::Outcome::Read &&
                !ReplaceFileDurably(FileName(destination.string(), kDescriptionExtension), text.bytes, &error))
                return Fail(error);
        }
        if (!ReplaceFileDurably(FileName(destination.string(), kSavedGameExtension), main.save.bytes, &error))
            return Fail(error);
        engine::Log::Info("Game services: kept the replaced " + FileName(main.stem, kSavedGameExtension) + " in " +
                          Conflicts().string());
        return true;
    }

    // The winner becomes the saved game: description first, so that a reader (or a sync
    // tool) never finds the new save without its description.
    bool Install(const Copy& winner) {
        std::string error;
        const fs::path save = folder_ / FileName(name_, kSavedGameExtension);
        const fs::path description = folder_ / FileName(name_, kDescriptionExtension);
        const std::vector<std::uint8_t> text = DescriptionOf(folder_, winner);
        const FileReplacement files[] = {{description, text}, {save, winner.save.bytes}};
        return ReplaceFilesDurably(files, &error) || Fail(error);
    }

private:
    fs::path Conflicts() const { return folder_ / kConflictsFolder; }

    bool EnsureConflictsFolder() {
        std::error_code error;
        fs::create_directories(Conflicts(), error);
        if (error) return Fail("cannot create " + Conflicts().string() + ": " + error.message());
        return true;
    }

    static bool Fail(const std::string& reason) {
        engine::Log::Warning("Game services: the conflict copies stay as they are: " + reason);
        return false;
    }

    fs::path folder_;
    std::string name_;
};

// The description copy that belongs to the save copy with `saveMarker`, taken out of
// `descriptionMarkers`: the one with the same marker, or else Syncthing's from the same
// device stamped closest in time.
std::optional<std::string> TakeDescriptionOf(const std::string& saveMarker, std::vector<std::string>& descriptionMarkers) {
    auto match = std::find(descriptionMarkers.begin(), descriptionMarkers.end(), saveMarker);
    if (const auto save = ParseSyncthingMarker(saveMarker); match == descriptionMarkers.end() && save) {
        std::int64_t closest = kSameConflictSeconds + 1;
        for (auto candidate = descriptionMarkers.begin(); candidate != descriptionMarkers.end(); ++candidate) {
            const auto description = ParseSyncthingMarker(*candidate);
            if (!description || description->device != save->device) continue;
            const std::int64_t apart = std::abs(description->seconds - save->seconds);
            if (apart < closest) {
                closest = apart;
                match = candidate;
            }
        }
    }
    if (match == descriptionMarkers.end()) return std::nullopt;
    std::string marker = std::move(*match);
    descriptionMarkers.erase(match);
    return marker;
}

}  // namespace

std::optional<std::string> ConflictCopyMarker(std::string_view fileName, std::string_view name,
                                              std::string_view extension) {
    if (fileName.size() <= name.size() + extension.size() || !fileName.starts_with(name) ||
        !fileName.ends_with(extension))
        return std::nullopt;
    const std::string_view marker = fileName.substr(name.size(), fileName.size() - name.size() - extension.size());
    if (!ParseSyncthingMarker(marker) && !IsConflictedCopyMarker(marker)) return std::nullopt;
    return std::string(marker);
}

void ResolveConflictCopies(const fs::path& folder, const std::string& name, ConflictResolutionStrategy strategy) {
    std::vector<std::string> saveMarkers;
    std::vector<std::string> descriptionMarkers;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        if (auto marker = ConflictCopyMarker(fileName, name, kSavedGameExtension))
            saveMarkers.push_back(std::move(*marker));
        else if (auto describes = ConflictCopyMarker(fileName, name, kDescriptionExtension))
            descriptionMarkers.push_back(std::move(*describes));
    }
    if (saveMarkers.empty() && descriptionMarkers.empty()) return;
    if (strategy != ConflictResolutionStrategy::UseLongestPlaytime &&
        strategy != ConflictResolutionStrategy::UseMostRecentlySaved) {
        engine::Log::Info("Game services: conflict copies of \"" + name + "\" are left for the player to choose");
        return;
    }
    // The same order on every computer, whatever order the folder lists in.
    std::sort(saveMarkers.begin(), saveMarkers.end());
    std::sort(descriptionMarkers.begin(), descriptionMarkers.end());

    std::vector<Copy> copies;
    copies.push_back(Copy{.stem = name, .descriptionStem = name, .isMain = true});
    for (const std::string& marker : saveMarkers) {
        const auto described = TakeDescriptionOf(marker, descriptionMarkers);
        copies.push_back(Copy{.stem = name + marker, .descriptionStem = described ? name + *described : ""});
    }
    const Copy* winner = nullptr;
    for (Copy& copy : copies) {
        ReadCopy(folder, copy);
        if (copy.record && !copy.damaged && (!winner || RankOf(copy, strategy) > RankOf(*winner, strategy)))
            winner = &copy;
    }
    Settlement settlement(folder, name);
    // Descriptions without a save copy have nothing to follow.
    for (const std::string& marker : descriptionMarkers) settlement.MoveIntoConflicts("", name + marker);
    if (!winner || copies.size() == 1) return;
    engine::Log::Info("Game services: of the copies of \"" + name + "\", " +
                      FileName(winner->stem, kSavedGameExtension) + " has the game kept (play time " +
                      std::to_string(winner->record->playTimeLocal) + " s)");

    if (!winner->isMain && !(settlement.KeepMainInConflicts(copies.front()) && settlement.Install(*winner))) return;
    // The winning copy goes too, though its game is the saved game now: the next commit
    // may well replace that with the game in play, and the copy is then all that is left.
    for (const Copy& copy : copies)
        if (!copy.isMain && copy.record) settlement.MoveIntoConflicts(copy.stem, copy.descriptionStem);
}

}  // namespace bakehouse
