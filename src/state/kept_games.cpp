/*
 * Keeps a copy of a game about to be replaced, in a folder where the file names alone serve to
 * sort, recognise and thin out the copies. Keep passes over a game that its replacement only
 * continues, then one whose fingerprint the folder already holds; otherwise it writes the files,
 * drops copies from this run that the new one continues, prunes the folder and leaves a notice for
 * TakeNotice. The folder is read afresh each time, while the progress that games are compared by
 * lives in memory, by folder, until a process reset.
 */
#include "state/kept_games.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/player_properties.hpp"
#include "state/save_codec.hpp"

namespace bakehouse::KeptGames {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSaveExtension = ".save";
constexpr std::string_view kDescriptionExtension = ".description";
constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
// A 64-bit fingerprint in hexadecimal; HashText pads it with zeros to this width, and
// ParseKeptName refuses a name with any other.
constexpr std::size_t kHashDigits = 16;

// The lifetime counters that play only ever raises (the two click powers are set, and the
// market profit may fall, so they tell nothing).
constexpr int kRisingStatistics[] = {0, 1, 2, 3, 6, 7, 9};

std::string HashText(std::span<const std::uint8_t> bytes) {
    char text[kHashDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fingerprint(bytes)));
    return text;
}

// An absent table or Id counts as 0, so a counter missing from the earlier game never keeps a
// later one from playing on.
double Statistic(const SaveData& record, int id) {
    if (!record.statisticElements) return 0;
    for (const auto& element : *record.statisticElements)
        if (element && element->Id == id) return element->StatisticProgress;
    return 0;
}

// A kept game's name, taken apart: "<game>.<stamp>.<why>.<hash>.save".
struct KeptName {
    std::string stamp;
    std::string hash;
};

// Works from the right, so the game's name may hold dots but the reason may not: with a dot in it,
// the piece before would not be a stamp, and the file would be neither listed nor pruned. In
// "Save.<stamp>.why.<hash>.save" the dots around the stamp are at 4 and 20, and 20 - 4 - 1 = 15.
std::optional<KeptName> ParseKeptName(const std::string& name) {
    if (!name.ends_with(kSaveExtension)) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - kSaveExtension.size());
    const auto hashDot = stem.rfind('.');
    if (hashDot == std::string::npos || stem.size() - hashDot - 1 != kHashDigits) return std::nullopt;
    const auto whyDot = stem.rfind('.', hashDot - 1);
    if (whyDot == std::string::npos || whyDot < kStampLength + 1) return std::nullopt;
    const auto stampDot = stem.rfind('.', whyDot - 1);
    if (stampDot == std::string::npos || whyDot - stampDot - 1 != kStampLength) return std::nullopt;
    KeptName kept{stem.substr(stampDot + 1, kStampLength), stem.substr(hashDot + 1)};
    const bool wellFormed = kept.stamp[8] == '-' && std::all_of(kept.stamp.begin(), kept.stamp.end(), [](char c) {
                                return c == '-' || std::isdigit(static_cast<unsigned char>(c));
                            });
    if (!wellFormed) return std::nullopt;
    return kept;
}

struct Entry {
    fs::path path;
    KeptName name;
};

// Stamps have a fixed width with the largest unit first, so comparing them as text compares them
// in time. The file name settles games of the same second.
bool NewestFirst(const Entry& a, const Entry& b) {
    return a.name.stamp != b.name.stamp ? a.name.stamp > b.name.stamp : a.path.filename() > b.path.filename();
}

void AddEntries(const fs::path& folder, std::vector<Entry>& entries) {
    std::error_code error;
    // A missing folder sets the error and adds nothing; a failure midway ends the walk with the
    // entries found so far. Neither throws.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        if (!entry->is_regular_file(kind)) continue;
        if (auto name = ParseKeptName(entry->path().filename().string()))
            entries.push_back({entry->path(), std::move(*name)});
    }
}

std::vector<Entry> Entries(std::span<const fs::path> folders) {
    std::vector<Entry> entries;
    for (const fs::path& folder : folders) AddEntries(folder, entries);
    std::sort(entries.begin(), entries.end(), NewestFirst);
    return entries;
}

std::vector<Entry> Entries(const fs::path& folder) { return Entries({&folder, 1}); }

fs::path DescriptionOf(const fs::path& save) {
    fs::path description = save;
    return description.replace_extension(kDescriptionExtension);
}

void Remove(const fs::path& save) {
    std::error_code ignored;
    fs::remove(save, ignored);
    fs::remove(DescriptionOf(save), ignored);
}

// The newest games, then the newest of each of a few more days; the oldest go.
void Prune(const fs::path& folder) {
    int dailies = 0;
    std::set<std::string> days;
    const std::vector<Entry> entries = Entries(folder);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string day = entries[i].name.stamp.substr(0, 8);
        // The order of the tests matters: a daily place is used up only by a game past the newest
        // ones whose day has not been seen. If the newest games reach back into some day, a
        // further game of that day goes, while the first one of the day before takes a daily
        // place.
        const bool keep = i < static_cast<std::size_t>(kNewestKept) || (!days.contains(day) && dailies++ < kDailyKept);
        // Days of the newest games count too, so a day they cover takes no daily place.
        days.insert(day);
        if (!keep) {
            Remove(entries[i].path);
            engine::Log::Info("Removed the oldest kept game " + entries[i].path.string() + ".");
        }
    }
}

// What tells a game's later self from another game, taken when it is kept: its element
// records are shared with the record in force and go on changing.
struct Progress {
    double playTime;
    int savedAt;
    double prestigeChips;
    std::array<double, std::size(kRisingStatistics)> statistics;
    std::map<std::pair<int, int>, double> levels;  // by catalogue and Id
    Text day;
    OptionalArray<int> objectives;
};

Progress ProgressOf(const SaveData& record) {
    Progress progress{record.playTimeLocal, record.LastSavedTime, record.prestigeChips, {}, {}, record.DailyTime,
                      record.eventsAssigned};
    for (std::size_t i = 0; i < progress.statistics.size(); ++i)
        progress.statistics[i] = Statistic(record, kRisingStatistics[i]);
    int index = 0;
    // The catalogue's index is part of the key because two catalogues may use the same Id.
    for (const auto* catalogue : {&record.shopElements, &record.upgradeElements, &record.managerElements}) {
        if (*catalogue)
            for (const auto& element : **catalogue)
                if (element) progress.levels[{index, element->Id}] = element->Level;
        ++index;
    }
    return progress;
}

// A game and its later self are at most a few autosaves, a sync or a session apart; two
// games of their own that close would also have to agree on everything below.
constexpr double kSameGameSeconds = 600;

// True when `later` could be `earlier` after more play; a game also plays on from an equal one.
// With 1000 seconds played earlier, 1300 may pass, but 1700 is too far on and 990 runs backwards.
// Comparisons of doubles are written as !(a >= b) so that a NaN answers false, and the game is
// kept rather than dropped.
bool PlaysOn(const Progress& later, const Progress& earlier) {
    const double played = later.playTime - earlier.playTime;
    if (!(played >= 0 && played <= kSameGameSeconds) || later.savedAt < earlier.savedAt ||
        !(later.prestigeChips >= earlier.prestigeChips))
        return false;
    for (std::size_t i = 0; i < later.statistics.size(); ++i)
        if (!(later.statistics[i] >= earlier.statistics[i])) return false;
    // Levels only rise, but for a prestige, which earns chips.
    if (later.prestigeChips == earlier.prestigeChips)
        for (const auto& [entry, level] : earlier.levels)
            if (const auto found = later.levels.find(entry); found == later.levels.end() || !(found->second >= level))
                return false;
    // The same day's objectives are the same ones.
    return later.day != earlier.day || later.objectives == earlier.objectives;
}

// What this run kept, by folder, so that a game it played on from gives way to it.
struct KeptThisRun {
    fs::path path;
    Progress progress;
};
std::map<fs::path, std::vector<KeptThisRun>>& keptThisRun() {
    // The reset is registered once, on first use, and clears the map in place, so references to
    // the map itself stay valid.
    static std::map<fs::path, std::vector<KeptThisRun>> kept = [] {
        engine::RegisterProcessReset([] { keptThisRun().clear(); });
        return std::map<fs::path, std::vector<KeptThisRun>>{};
    }();
    return kept;
}

std::string& notice() {
    static std::string text = [] {
        engine::RegisterProcessReset([] { notice().clear(); });
        return std::string();
    }();
    return text;
}

std::string WhereToTell(const fs::path& folder) {
    const fs::path saves = engine::DataFolder::Path() / "saves";
    if (folder.parent_path() == saves) return "saves/" + folder.filename().string();
    return "the cloud's " + folder.filename().string();
}

}  // namespace

// Part of the kept files' names: with another formula, games already in a folder would no longer
// be recognised and would be kept again.
std::uint64_t Fingerprint(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

fs::path LocalFolder() { return engine::DataFolder::Path() / "saves" / kLocalFolder; }

bool PlaysOnFrom(const SaveData& later, const SaveData& earlier) { return PlaysOn(ProgressOf(later), ProgressOf(earlier)); }

Kept Keep(const fs::path& folder, std::string_view gameName, const Game& game, std::string_view why,
          const SaveData* replacement) {
    Kept kept;
    // Without both records nothing can be compared, so the game goes on to be kept.
    if (game.record && replacement && PlaysOnFrom(*replacement, *game.record)) {
        kept.outcome = Kept::Outcome::PlayedOn;
        return kept;
    }
    const std::string hash = HashText(game.bytes);
    for (const Entry& entry : Entries(folder)) {
        // Only the hash in the name is compared, so the same bytes are found whatever their stamp
        // or reason.
        if (entry.name.hash != hash) continue;
        kept.outcome = Kept::Outcome::AlreadyKept;
        kept.path = entry.path;
        return kept;
    }
    const std::string stem = std::string(gameName) + "." + PlayerProperties::UtcFileStamp(PlayerProperties::GetCurrentTimeInSeconds()) + "." +
                             std::string(why) + "." + hash;
    kept.path = folder / (stem + std::string(kSaveExtension));
    std::vector<FileReplacement> files;
    // The description goes first, since files are renamed in order: a save that appears already
    // has its description, and a description left alone is not listed as a game.
    if (game.description) files.push_back({DescriptionOf(kept.path), *game.description});
    files.push_back({kept.path, game.bytes});
    if (!ReplaceFilesDurably(files, &kept.error)) {
        engine::Log::Error("A game could not be kept before it is replaced: " + kept.error);
        kept.path.clear();
        return kept;
    }
    kept.outcome = Kept::Outcome::Written;
    engine::Log::Info("Kept the replaced game as " + kept.path.string() + ".");
    auto& earlier = keptThisRun()[folder];
    if (game.record) {
        const Progress progress = ProgressOf(*game.record);
        std::erase_if(earlier, [&](const KeptThisRun& other) {
            // The same name again (the same bytes kept again this second) is the new file.
            const bool playedOn = other.path == kept.path || PlaysOn(progress, other.progress);
            // Prune may have removed this file already; Remove ignores that.
            if (playedOn && other.path != kept.path) Remove(other.path);
            return playedOn;
        });
        earlier.push_back({kept.path, progress});
    }
    // Comes after the played-on copies are gone, so that they take no places from other games.
    Prune(folder);
    notice() = "A game was replaced; the other is kept in " + WhereToTell(folder) + ".";
    return kept;
}

// Passes no description, so a local game is kept as its save alone.
Kept KeepLocal(const SaveData& record, std::string_view why, const SaveData* replacement) {
    const std::vector<std::uint8_t> bytes = EncodeSaveData(record);
    return Keep(LocalFolder(), "Save", Game{bytes, &record, std::nullopt}, why, replacement);
}

// Games of all the folders come in one order, newest first, not folder by folder.
std::vector<fs::path> List(std::span<const fs::path> folders) {
    std::vector<fs::path> paths;
    for (Entry& entry : Entries(folders)) paths.push_back(std::move(entry.path));
    return paths;
}

std::vector<fs::path> List(const fs::path& folder) { return List({&folder, 1}); }

// Empties the notice as it hands it over, so each is told once; a game kept before that replaces
// the waiting text.
std::string TakeNotice() { return std::exchange(notice(), {}); }

}  // namespace bakehouse::KeptGames
