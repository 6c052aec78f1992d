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
#include "state/kept_games.hpp"
#include "state/playable_ranges.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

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

std::string FileName(const std::string& stem, std::string_view extension) { return stem + std::string(extension); }

// One copy of the game: the main saved game (empty marker) or a conflict copy. Only the
// copies still in the running are held in memory, one at a time besides them.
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

// Reads the copy's save, never opening anything but a regular file (a FIFO would block),
// nor reading more than a save can be.
void ReadCopy(const fs::path& folder, Copy& copy) {
    const fs::path path = folder / FileName(copy.stem, kSavedGameExtension);
    struct stat status {};
    copy.exists = ::lstat(path.c_str(), &status) == 0;
    if (!copy.exists) return;
    if (!S_ISREG(status.st_mode)) {
        engine::Log::Warning("Game services: " + path.string() + " is not a regular file and takes no part");
        return;
    }
    copy.save = ReadWholeFile(path, kLargestSaveBytes);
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

std::optional<std::vector<std::uint8_t>> StoredDescription(const fs::path& folder, const Copy& copy) {
    const fs::path path = folder / FileName(copy.descriptionStem, kDescriptionExtension);
    if (copy.descriptionStem.empty() || !IsRegularFile(path)) return std::nullopt;
    FileContent stored = ReadWholeFile(path, kLargestDescriptionBytes);
    if (stored.outcome != FileContent::Outcome::Read) return std::nullopt;
    return std::move(stored.bytes);
}

// The description stored beside the copy, or one written from its save time.
std::vector<std::uint8_t> DescriptionOf(const fs::path& folder, const Copy& copy) {
    if (auto stored = StoredDescription(folder, copy)) return std::move(*stored);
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

    // Moves a copy's files, those that exist, into the conflicts folder as they are, both
    // under the stem of its save (or of its description, when it has no save): for what
    // cannot be read, and so cannot be kept by its bytes.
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

    // Keeps a copy that lost to `winner` in the conflicts folder, unless the winner played
    // on from it or the same bytes are kept already.
    bool KeepInConflicts(const Copy& loser, const Copy& winner, std::string_view why) {
        if (loser.save.outcome != FileContent::Outcome::Read) return MoveIntoConflicts(loser.stem, loser.descriptionStem);
        const auto description = StoredDescription(folder_, loser);
        KeptGames::Game game{loser.save.bytes, loser.record.get(), std::nullopt};
        if (description) game.description = *description;
        const KeptGames::Kept kept = KeptGames::Keep(Conflicts(), name_, game, why, winner.record.get());
        return kept.ok() || Fail(kept.error);
    }

    // Removes a conflict copy whose game is kept or is the saved game now.
    void Remove(const Copy& copy) {
        std::error_code ignored;
        fs::remove(folder_ / FileName(copy.stem, kSavedGameExtension), ignored);
        if (!copy.descriptionStem.empty()) fs::remove(folder_ / FileName(copy.descriptionStem, kDescriptionExtension), ignored);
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
    if (name.empty() || fileName.size() <= name.size() + extension.size() || !fileName.starts_with(name) ||
        !fileName.ends_with(extension) || fileName.find(kTemporaryFileMark) != std::string_view::npos)
        return std::nullopt;
    return std::string(fileName.substr(name.size(), fileName.size() - name.size() - extension.size()));
}

ConflictCopyMarkers MatchConflictCopies(const std::vector<std::string>& fileNames, std::string_view name) {
    ConflictCopyMarkers found;
    std::vector<std::string> saveMarkers;
    for (const std::string& fileName : fileNames) {
        if (auto marker = ConflictCopyMarker(fileName, name, kSavedGameExtension))
            saveMarkers.push_back(std::move(*marker));
        else if (auto describes = ConflictCopyMarker(fileName, name, kDescriptionExtension))
            found.strayDescriptions.push_back(std::move(*describes));
    }
    // The same order on every computer, whatever order the folder lists in.
    std::sort(saveMarkers.begin(), saveMarkers.end());
    std::sort(found.strayDescriptions.begin(), found.strayDescriptions.end());
    // Each description of the same marker as a save first, so that a Syncthing stamp
    // close in time never takes the description of another copy.
    for (std::string& marker : saveMarkers) {
        const auto own = std::find(found.strayDescriptions.begin(), found.strayDescriptions.end(), marker);
        std::optional<std::string> described;
        if (own != found.strayDescriptions.end()) {
            described = std::move(*own);
            found.strayDescriptions.erase(own);
        }
        found.saves.emplace_back(std::move(marker), std::move(described));
    }
    for (auto& [marker, described] : found.saves)
        if (!described) described = TakeDescriptionOf(marker, found.strayDescriptions);
    return found;
}

void ResolveConflictCopies(const fs::path& folder, const std::string& name, ConflictResolutionStrategy strategy) {
    std::vector<std::string> fileNames;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        fileNames.push_back(entry->path().filename().string());
    const auto [saveCopies, descriptionMarkers] = MatchConflictCopies(fileNames, name);
    if (saveCopies.empty() && descriptionMarkers.empty()) return;
    if (strategy != ConflictResolutionStrategy::UseLongestPlaytime &&
        strategy != ConflictResolutionStrategy::UseMostRecentlySaved) {
        engine::Log::Info("Game services: conflict copies of \"" + name + "\" are left for the player to choose");
        return;
    }
    std::vector<std::pair<std::string, std::string>> stems;  // of each copy's save and description
    for (const auto& [marker, described] : saveCopies)
        stems.emplace_back(name + marker, described ? name + *described : "");
    Settlement settlement(folder, name);
    // Descriptions without a save copy have nothing to follow.
    for (const std::string& marker : descriptionMarkers) settlement.MoveIntoConflicts("", name + marker);

    Copy main{.stem = name, .descriptionStem = name, .isMain = true};
    ReadCopy(folder, main);
    // The game in the lead so far; the main saved game stays held until the end, as it is
    // kept only once a copy has replaced it.
    std::optional<Copy> leader;
    if (main.record && !main.damaged) leader = main;
    for (const auto& [saveStem, descriptionStem] : stems) {
        Copy copy{.stem = saveStem, .descriptionStem = descriptionStem};
        ReadCopy(folder, copy);
        if (!copy.record) continue;
        if (!copy.damaged && (!leader || RankOf(copy, strategy) > RankOf(*leader, strategy))) {
            std::optional<Copy> overtaken = std::exchange(leader, std::move(copy));
            if (overtaken && !overtaken->isMain && settlement.KeepInConflicts(*overtaken, *leader, "conflict-copy"))
                settlement.Remove(*overtaken);
        } else if (leader && settlement.KeepInConflicts(copy, *leader, "conflict-copy")) {
            settlement.Remove(copy);
        }
    }
    if (!leader || stems.empty()) return;
    engine::Log::Info("Game services: of the copies of \"" + name + "\", " + FileName(leader->stem, kSavedGameExtension) +
                      " holds the longest game (play time " + std::to_string(leader->record->playTimeLocal) +
                      " s) and is the saved game from now on");
    if (leader->isMain) return;
    // The saved game it replaces is kept first; the winning copy goes once it is installed.
    if (main.exists && !settlement.KeepInConflicts(main, *leader, "replaced-by-copy")) return;
    if (settlement.Install(*leader)) settlement.Remove(*leader);
}

}  // namespace bakehouse
