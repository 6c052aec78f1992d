// Encoding and decoding the whole record of a late game: every catalogue level in
// the hundreds and every table filled, as the autosave writes it every five seconds.

#include <benchmark/benchmark.h>

#include "state/save_codec.hpp"

namespace {

using bakehouse::SaveData;

// Ids count from 0 but names from 1, so id 0 of "Baker" is "Baker 1". Everything is computed from
// the arguments, so repeated calls give equal catalogues.
std::vector<bakehouse::ShopElementPtr> Catalogue(const char* kind, int count, double first_price) {
    std::vector<bakehouse::ShopElementPtr> entries;
    for (int id = 0; id < count; ++id) {
        auto entry = std::make_shared<bakehouse::ShopElement>(id, id, std::string(kind) + " " + std::to_string(id + 1),
                                                              first_price * (id + 1) * 13, 1.0 + id * 7.5);
        // Levels climb by 37 from 100. The last of 17 mixers gets 100 + 16 * 37 = 692, so every
        // level here has three digits.
        entry->Level = 100 + id * 37;
        entry->Price = entry->StartingPrice * 1.15e9 / (id + 1);
        entries.push_back(entry);
    }
    return entries;
}

// Fills a local record instead of SaveData::current(), so these benchmarks need no reset of
// process state. All values are constants or computed from the loop index, with no clock or random
// source, so every run encodes the same data.
SaveData LateGameRecord() {
    SaveData record;
    record.IsNewUser = false;
    record.CookieCount = 8.125e21;
    record.CookieDoughCount = 3.5e18;
    record.CookiePerSecond = 1.2e15;
    record.CookieDoughPerSecond = 4.7e12;
    record.LastSavedTime = 1782345600;
    // Slightly behind LastSavedTime, by 5, so the two saved times differ. PowerUpActivatedTime
    // below lies 600 before LastSavedTime.
    record.LastSavedTimeCloud = 1782345595;
    record.Level = 412;
    record.LevelExp = 9.9e9;
    record.ShopMultiplier = "x100";
    record.StockPrice = 1834.25;
    record.CookieSpentInCookieMarket = 5.5e14;
    record.NumberOfShare = 250000;
    record.shopElements = Catalogue("Baker", 15, 100);
    record.upgradeElements = Catalogue("Upgrade", 6, 1000);
    record.managerElements = Catalogue("Mixer", 17, 50);
    std::vector<bakehouse::AchievementElementPtr> achievements;
    for (int id = 0; id < 3; ++id) {
        auto achievement = std::make_shared<bakehouse::AchievementElement>(
            id, id, "Achievement " + std::to_string(id), "Reach the next tier",
            std::vector<bakehouse::Text>{"I", "II", "III", "IV", "V"}, std::vector<double>{1e3, 1e5, 1e7, 1e9, 1e11},
            std::vector<bool>{true, true, true, false, false}, "71%", std::vector<double>{1e3, 1e4, 1e5, 1e6, 1e7});
        // 7.1e10 is 71% of 1e11, the last number in the first list of doubles, which agrees with
        // the text "71%".
        achievement->AchievementProgress = 7.1e10;
        achievements.push_back(achievement);
    }
    record.achievementElements = achievements;
    std::vector<bakehouse::StatisticElementPtr> statistics;
    // The values run from 0 for id 0 to 2.97e13 for id 9, so a plain zero is encoded too.
    for (int id = 0; id < 10; ++id) {
        statistics.push_back(std::make_shared<bakehouse::StatisticElement>(id, "Statistic " + std::to_string(id), 3.3e12 * id));
    }
    record.statisticElements = statistics;
    record.PowerUpActivatedTime = 1782345000;
    record.PowerUp = 2;
    record.DailyTime = "6/25/2026";
    record.LoginStreak = 143;
    record.LoginStreakRecorded = "6/25/2026";
    record.LoginStreakReward = 2.4e17;
    // Out of order on purpose of variety is not needed by the loop below, but each id must be one
    // of the seven events it makes, 0 to 6. The flag there is true for even ids, so these three
    // all carry false.
    record.eventsAssigned = std::vector<int>{5, 1, 3};
    std::vector<bakehouse::EventElementPtr> events;
    for (int id = 0; id < 7; ++id) {
        events.push_back(std::make_shared<bakehouse::EventElement>(id, "Objective " + std::to_string(id), "Do it today",
                                                                   1000.0 * (id + 1), id % 2 == 0, "Complete!", 8700));
    }
    record.eventElements = events;
    record.playTimeLocal = 1.9e6;
    record.prestigeChips = 48000;
    return record;
}

void BM_EncodeLateGameRecord(benchmark::State& state) {
    // Built once before the loop, so the figure holds encoding alone and not the making of the
    // record.
    const SaveData record = LateGameRecord();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = bakehouse::EncodeSaveData(record);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeLateGameRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodeLateGameRecord(benchmark::State& state) {
    // Encoded once up front, so the loop times decoding. Each decoded record is local to the loop
    // body, so freeing it is part of the measured time.
    const std::vector<std::uint8_t> bytes = bakehouse::EncodeSaveData(LateGameRecord());
    for (auto _ : state) {
        auto record = bakehouse::DecodeSaveData(bytes);
        benchmark::DoNotOptimize(record);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeLateGameRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
