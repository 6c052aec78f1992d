#pragma once
// The games a data or cloud folder keeps: what a test looks for after a game was replaced.

#include <filesystem>
#include <string>
#include <vector>

#include "state/kept_games.hpp"
#include "support/save_bytes.hpp"

namespace bakehouse::testing {

// The play time of each game kept in `folder`, newest first; -1 for one that reads as no game.
inline std::vector<double> KeptPlayTimes(const std::filesystem::path& folder) {
    std::vector<double> playTimes;
    for (const auto& path : KeptGames::List(folder)) {
        const auto record = ReadSave(path);
        playTimes.push_back(record ? record->playTimeLocal : -1);
    }
    return playTimes;
}

// The reason in each kept game's name, newest first.
inline std::vector<std::string> KeptReasons(const std::filesystem::path& folder) {
    std::vector<std::string> reasons;
    for (const auto& path : KeptGames::List(folder)) {
        const std::string stem = path.stem().string();  // <game>.<stamp>.<why>.<hash>
        const auto hash = stem.rfind('.');
        const auto why = stem.rfind('.', hash - 1);
        reasons.push_back(stem.substr(why + 1, hash - why - 1));
    }
    return reasons;
}

}  // namespace bakehouse::testing
