#pragma once
// The games a data or cloud folder keeps: what a test looks for after a game was replaced.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"
#include "state/kept_games.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"

namespace bakehouse::testing {

// A played game told apart by `taps` (a counter only play raises) with `playTime` of play.
inline std::shared_ptr<SaveData> TappedGame(double taps, double playTime) {
    auto record = PlayedRecord(taps);
    record->playTimeLocal = playTime;
    return record;
}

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

// A save as another build wrote it: here without the member `member`, as an older build
// that did not have it yet writes it.
inline std::vector<std::uint8_t> WithoutMember(std::span<const std::uint8_t> bytes, const std::string& member) {
    auto document = nrbf::Read(bytes);
    if (!document.ok()) return {};
    nrbf::Class* root = std::get<nrbf::Class*>(document.value().root);
    auto layout = std::make_shared<nrbf::ClassLayout>(*root->layout);
    for (std::size_t i = 0; i < layout->members.size(); ++i) {
        if (layout->members[i].name != member) continue;
        layout->members.erase(layout->members.begin() + static_cast<std::ptrdiff_t>(i));
        root->values.erase(root->values.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    root->layout = layout;
    auto written = nrbf::Write(document.value());
    return written.ok() ? written.value() : std::vector<std::uint8_t>{};
}

}  // namespace bakehouse::testing
