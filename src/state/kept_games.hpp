#pragma once
// No game is ever dropped: before anything replaces a game (the local save, the record in
// force, the cloud copy), that game's bytes are kept in a folder of kept games, the local
// "saves/replaced" or the cloud folder's "conflicts", under a name that says when and why:
// "<game>.<YYYYMMDD-HHMMSS>.<why>.<hash>.save" (UTC, by the game clock), its description
// beside it when it has one. Nothing is kept twice: not bytes already there (the hash in
// the name tells), not a game that the one replacing it simply played on from, and a game
// kept earlier in this run that the new one played on from gives way to it. Each folder
// keeps the newest games and, before them, the newest of each of a few more days.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/save_data.hpp"

namespace bakehouse::KeptGames {

inline constexpr int kNewestKept = 20;
inline constexpr int kDailyKept = 7;
inline constexpr std::string_view kLocalFolder = "replaced";

// A hash of a game's bytes, the one its kept name carries.
std::uint64_t Fingerprint(std::span<const std::uint8_t> bytes);

// "saves/replaced" in the data folder in force.
std::filesystem::path LocalFolder();

// Whether `later` is `earlier` played on, as far as the records tell (they carry no
// identity): at most minutes more play, a later save, no fewer prestige chips, none of the
// lifetime counters that play only raises lower, no catalogue level lower (unless a
// prestige came between), and the same objectives on the same day. Such a game holds all
// the other had.
bool PlaysOnFrom(const SaveData& later, const SaveData& earlier);

struct Game {
    std::span<const std::uint8_t> bytes;               // the save as stored
    const SaveData* record = nullptr;                  // what it reads as; null when it reads as no game
    std::optional<std::span<const std::uint8_t>> description;  // kept beside it, for a cloud copy
};

struct Kept {
    enum class Outcome {
        Written,       // kept now, at `path`
        AlreadyKept,   // the same bytes are at `path`
        PlayedOn,      // the game replacing it played on from it: nothing is lost
        Failed,        // could not be kept; `error` says why, and the game must not be replaced
    };
    Outcome outcome = Outcome::Failed;
    std::filesystem::path path;
    std::string error;

    bool ok() const { return outcome != Outcome::Failed; }
};

// Keeps `game`, named for `gameName`, in `folder` before `replacement` (null when unknown or
// none) takes its place, for the reason `why` ("cloud-longer", "imported", ...).
Kept Keep(const std::filesystem::path& folder, std::string_view gameName, const Game& game, std::string_view why,
          const SaveData* replacement);

// Keeps a record, encoded as the save writes it, in the local folder.
Kept KeepLocal(const SaveData& record, std::string_view why, const SaveData* replacement);

// The games kept in `folder`, newest first.
std::vector<std::filesystem::path> List(const std::filesystem::path& folder);
// The games kept in all of `folders`, newest first.
std::vector<std::filesystem::path> List(std::span<const std::filesystem::path> folders);

// What to tell the player about games kept since the last call ("" when nothing), once.
std::string TakeNotice();

}  // namespace bakehouse::KeptGames
