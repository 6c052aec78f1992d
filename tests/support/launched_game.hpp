#pragma once
// The real launcher as a test's "computer" plays it: a data folder, the cloud folder it
// keeps its cloud copy in, and games told apart by their taps (statistic 0), which only a
// tap changes, so a game keeps its taps however long it runs untouched.

#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "state/save_data.hpp"
#include "support/child_process.hpp"
#include "support/save_bytes.hpp"
#include "support/window_game.hpp"

namespace bakehouse::testing {

inline const std::filesystem::path Launcher = std::filesystem::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

// A game of `taps` with `playTime` of play, last saved now.
inline SaveData GameOf(double taps, double playTime) {
    SaveData record;
    record.IsNewUser = false;
    record.CookieCount = taps;
    record.playTimeLocal = playTime;
    record.LastSavedTime = static_cast<int>(std::time(nullptr));
    record.statisticElements = std::vector<StatisticElementPtr>{std::make_shared<StatisticElement>(0, "Cookies clicked", taps)};
    return record;
}

inline double Taps(const SaveData& record) {
    return record.statisticElements && !record.statisticElements->empty() && record.statisticElements->front()
               ? record.statisticElements->front()->StatisticProgress
               : -1;
}

// The taps of the save at `path`; -1 when it reads as no game.
inline double TapsIn(const std::filesystem::path& path) {
    const auto record = ReadSave(path);
    return record ? Taps(*record) : -1;
}

// One computer's folders; `cloud` is its own unless it shares another's.
struct Computer {
    std::filesystem::path data, cloud;
    std::filesystem::path save() const { return data / "saves" / "Save.save"; }
    std::filesystem::path cloudCopy() const { return cloud / "Dunkary.save"; }
    std::filesystem::path log() const { return data / "bakehouse.log"; }

    std::unique_ptr<Process> Start(double seconds) const {
        return std::make_unique<Process>(std::vector<std::string>{Launcher.string(), "--data-dir", data.string(),
                                                                  "--cloud-dir", cloud.string(), "--window", "540x960",
                                                                  "--run-for", std::to_string(seconds)},
                                         -1, data.parent_path() / (data.filename().string() + "-output.log"));
    }
    bool Ended(Process& game, double seconds) const {
        const auto status = game.Wait(std::chrono::seconds(static_cast<int>(seconds) + 60));
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }
    bool Play(double seconds) const { return Ended(*Start(seconds), seconds); }
};

}  // namespace bakehouse::testing
