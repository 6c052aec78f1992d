#pragma once
// The one record that holds all progress. Member names, types and order are the save
// format: the codec writes them exactly as declared here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bakehouse {

// A text or an array that the save may hold as absent (null), kept distinct from empty.
using Text = std::optional<std::string>;
template <typename T>
using OptionalArray = std::optional<std::vector<T>>;

// Element records are shared: the record's arrays and the list rows that show them hold
// the very same objects, so a change made through a row is a change of the record.
struct ShopElement;
struct AchievementElement;
struct StatisticElement;
struct EventElement;
using ShopElementPtr = std::shared_ptr<ShopElement>;
using AchievementElementPtr = std::shared_ptr<AchievementElement>;
using StatisticElementPtr = std::shared_ptr<StatisticElement>;
using EventElementPtr = std::shared_ptr<EventElement>;

struct ShopElement {
    ShopElement(int id, int sortId, Text name, double startingPrice, double startingProduce);

    int Id = 0;
    int SortId = 0;
    Text Name;
    double Level = 0;
    double StartingPrice = 0;
    double Price = 0;
    double StartingProduce = 0;
    int Multiplier = 2;

    bool operator==(const ShopElement&) const = default;
};

struct AchievementElement {
    AchievementElement(int id, int tiedStatistic, Text achievementName, Text achievementDescription,
                       OptionalArray<Text> achievementTier, OptionalArray<double> achievementBaseRequirement,
                       OptionalArray<bool> achievementClaimed, Text achievementProgressText,
                       OptionalArray<double> achievementReward);

    int Id = 0;
    int TiedStatistic = 0;
    Text AchievementName;
    Text AchievementDescription;
    OptionalArray<Text> AchievementTier;
    OptionalArray<double> AchievementBaseRequirement;
    OptionalArray<double> AchievementReward;
    OptionalArray<bool> AchievementClaimed;
    double AchievementProgress = 0;
    Text AchievementProgressText;
    OptionalArray<bool> AchievementNotified;

    bool operator==(const AchievementElement&) const = default;
};

struct StatisticElement {
    StatisticElement(int id, Text statisticName, double statisticProgress);

    int Id = 0;
    Text StatisticName;
    double StatisticProgress = 0;

    bool operator==(const StatisticElement&) const = default;
};

struct EventElement {
    EventElement(int id, Text eventName, Text eventDescription, double eventBaseRequirement, bool eventClaimed,
                 Text eventProgressText, double eventReward);

    int Id = 0;
    Text EventName;
    Text EventDescription;
    double EventBaseRequirement = 0;
    double EventReward = 0;
    bool EventClaimed = false;
    double EventProgress = 0;
    Text EventProgressText;
    bool EventNotified = false;

    bool operator==(const EventElement&) const = default;
};

struct SaveData {
    bool IsNewUser = true;
    double CookieCount = 0;
    double CookieDoughCount = 0;
    double CookiePerSecond = 0;
    double CookieDoughPerSecond = 0;
    int LastSavedTime = 0;
    int LastSavedTimeCloud = 0;
    double LastOfflineCookie = 0;
    double LastOfflineCookieDough = 0;
    double Level = 1;
    double LevelExp = 0;
    Text ShopMultiplier = "x1";
    double StockPrice = 5;
    double CookieSpent = 0;
    double CookieSpentInCookieMarket = 0;
    double NumberOfShare = 0;
    OptionalArray<ShopElementPtr> shopElements;
    OptionalArray<ShopElementPtr> upgradeElements;
    OptionalArray<ShopElementPtr> managerElements;
    OptionalArray<AchievementElementPtr> achievementElements;
    OptionalArray<StatisticElementPtr> statisticElements;
    int PowerUpActivatedTime = 0;
    int PowerUp = 0;
    Text DailyTime;
    int LoginStreak = 0;
    Text LoginStreakRecorded;
    bool LoginStreakClaimed = false;
    double LoginStreakReward = 0;
    OptionalArray<int> eventsAssigned;
    OptionalArray<EventElementPtr> eventElements;
    int volume = 2;
    double playTimeLocal = 0;
    double playTimeCloud = 0;
    double prestigeChips = 0;

    // The record in force. The first read creates the initial record of a new game.
    static SaveData& current();
    // Makes `record` current; an absent record is ignored and the current one stays.
    static void current(std::shared_ptr<SaveData> record);
    // The record in force as a handle, to put it back in force later.
    static std::shared_ptr<SaveData> currentRecord();
    // Forgets the record in force, so the next read starts a new game (test fixtures).
    static void ResetCurrent();
};

// Member-by-member equality that looks through the shared element handles.
bool SameContent(const SaveData& a, const SaveData& b);

}  // namespace bakehouse
