#pragma once
// Records as a player's would look after some play: every kind of member filled, an
// absent text and array here and there, element objects shared between arrays.

#include <memory>
#include <string>
#include <vector>

#include "state/save_data.hpp"

namespace bakehouse::testing {

// `marker` goes into CookieCount, so tests can tell records apart; `producers` sets the
// size of the producer catalogue, so records of different sizes are easy to make.
inline std::shared_ptr<SaveData> PlayedRecord(double marker, int producers = 15) {
    auto record = std::make_shared<SaveData>();
    record->IsNewUser = false;
    record->CookieCount = marker;
    record->CookieDoughCount = marker * 2;
    record->CookiePerSecond = 12.5;
    record->CookieDoughPerSecond = 3.25;
    record->LastSavedTime = 1798038245;
    record->Level = 42;
    record->ShopMultiplier = "x10";
    record->playTimeLocal = 3600.5;
    record->prestigeChips = 7;
    record->DailyTime = "12/23/2026";
    record->LoginStreakRecorded = std::nullopt;
    record->eventsAssigned = std::vector<int>{4, 0, 2};
    std::vector<ShopElementPtr> shop;
    for (int id = 0; id < producers; ++id) {
        auto element = std::make_shared<ShopElement>(id, id, "Baker " + std::to_string(id), 10.0 * (id + 1), id + 0.5);
        element->Level = marker + id;
        shop.push_back(element);
    }
    record->shopElements = shop;
    record->upgradeElements = std::vector<ShopElementPtr>{shop.empty() ? nullptr : shop.front()};
    record->managerElements = std::nullopt;
    record->statisticElements = std::vector<StatisticElementPtr>{
        std::make_shared<StatisticElement>(0, "Cookies baked", marker), std::make_shared<StatisticElement>(1, std::nullopt, 2)};
    auto achievement = std::make_shared<AchievementElement>(
        0, 0, "Cookie Clicker", "Tap the cookie", std::vector<Text>{"I", "II", std::nullopt, "IV", "V"},
        std::vector<double>{1, 10, 100, 1000, 10000}, std::vector<bool>{true, false, false, false, false}, "10%",
        std::vector<double>{5, 50, 500, 5000, 50000});
    record->achievementElements = std::vector<AchievementElementPtr>{achievement, achievement};
    record->eventElements = std::vector<EventElementPtr>{
        std::make_shared<EventElement>(0, "Bake", "Bake cookies", 6000, false, "0%", 12000)};
    return record;
}

}  // namespace bakehouse::testing
