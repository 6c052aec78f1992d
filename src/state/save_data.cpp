/*
 * Builds the element records, keeps the one SaveData in force behind a shared handle, and compares
 * two records by content. The handle starts empty; current() fills it on first use, and
 * currentRecord() goes through current() so that it hands out a real record. Replacing or
 * resetting the handle frees the old record unless another handle still owns it, so a reference
 * from current() must not be kept across either.
 */
#include "state/save_data.hpp"

#include <utility>

#include "engine/platform.hpp"

namespace bakehouse {

ShopElement::ShopElement(int id, int sortId, Text name, double startingPrice, double startingProduce)
    : Id(id), SortId(sortId), Name(std::move(name)), StartingPrice(startingPrice), StartingProduce(startingProduce) {}

// The parameters come in another order than the members: claimed flags and progress text stand
// before the rewards. AchievementNotified starts as five false flags, whatever the length of the
// tier arrays.
AchievementElement::AchievementElement(int id, int tiedStatistic, Text achievementName, Text achievementDescription,
                                       OptionalArray<Text> achievementTier,
                                       OptionalArray<double> achievementBaseRequirement,
                                       OptionalArray<bool> achievementClaimed, Text achievementProgressText,
                                       OptionalArray<double> achievementReward)
    : Id(id),
      TiedStatistic(tiedStatistic),
      AchievementName(std::move(achievementName)),
      AchievementDescription(std::move(achievementDescription)),
      AchievementTier(std::move(achievementTier)),
      AchievementBaseRequirement(std::move(achievementBaseRequirement)),
      AchievementReward(std::move(achievementReward)),
      AchievementClaimed(std::move(achievementClaimed)),
      AchievementProgressText(std::move(achievementProgressText)),
      AchievementNotified(std::vector<bool>(5, false)) {}

StatisticElement::StatisticElement(int id, Text statisticName, double statisticProgress)
    : Id(id), StatisticName(std::move(statisticName)), StatisticProgress(statisticProgress) {}

EventElement::EventElement(int id, Text eventName, Text eventDescription, double eventBaseRequirement,
                           bool eventClaimed, Text eventProgressText, double eventReward)
    : Id(id),
      EventName(std::move(eventName)),
      EventDescription(std::move(eventDescription)),
      EventBaseRequirement(eventBaseRequirement),
      EventReward(eventReward),
      EventClaimed(eventClaimed),
      EventProgressText(std::move(eventProgressText)) {}

namespace {

// The static's initializer runs once, on the first call, so the reset hook is registered once too.
// It yields a null handle, and making the record is left to current().
std::shared_ptr<SaveData>& recordInForce() {
    static std::shared_ptr<SaveData> record = [] {
        engine::RegisterProcessReset(&SaveData::ResetCurrent);
        return std::shared_ptr<SaveData>();
    }();
    return record;
}

// Compares the elements by value, since == on the arrays themselves would compare addresses and
// call equal copies different. An absent array differs from an empty one.
template <typename T>
bool SameElements(const OptionalArray<std::shared_ptr<T>>& a, const OptionalArray<std::shared_ptr<T>>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const auto& x = (*a)[i];
        const auto& y = (*b)[i];
        // Two null slots match and a single null does not; past this line x and y are both null or
        // both set, so the dereference below needs to test only x.
        if (static_cast<bool>(x) != static_cast<bool>(y)) return false;
        if (x && !(*x == *y)) return false;
    }
    return true;
}

}  // namespace

SaveData& SaveData::current() {
    auto& record = recordInForce();
    if (!record) record = std::make_shared<SaveData>();
    return *record;
}

void SaveData::current(std::shared_ptr<SaveData> record) {
    if (record) recordInForce() = std::move(record);
}

std::shared_ptr<SaveData> SaveData::currentRecord() {
    current();
    return recordInForce();
}

// Lets go of this handle only: a record kept from currentRecord() survives and can be put back
// with current(record).
void SaveData::ResetCurrent() { recordInForce().reset(); }

// A member added to SaveData must be added here by hand, while the element structs pick up theirs
// through the defaulted ==. Doubles compare exactly, so a NaN makes a record differ even from
// itself.
bool SameContent(const SaveData& a, const SaveData& b) {
    return a.IsNewUser == b.IsNewUser && a.CookieCount == b.CookieCount && a.CookieDoughCount == b.CookieDoughCount &&
           a.CookiePerSecond == b.CookiePerSecond && a.CookieDoughPerSecond == b.CookieDoughPerSecond &&
           a.LastSavedTime == b.LastSavedTime && a.LastSavedTimeCloud == b.LastSavedTimeCloud &&
           a.LastOfflineCookie == b.LastOfflineCookie && a.LastOfflineCookieDough == b.LastOfflineCookieDough &&
           a.Level == b.Level && a.LevelExp == b.LevelExp && a.ShopMultiplier == b.ShopMultiplier &&
           a.StockPrice == b.StockPrice && a.CookieSpent == b.CookieSpent &&
           a.CookieSpentInCookieMarket == b.CookieSpentInCookieMarket && a.NumberOfShare == b.NumberOfShare &&
           SameElements(a.shopElements, b.shopElements) && SameElements(a.upgradeElements, b.upgradeElements) &&
           SameElements(a.managerElements, b.managerElements) &&
           SameElements(a.achievementElements, b.achievementElements) &&
           SameElements(a.statisticElements, b.statisticElements) &&
           a.PowerUpActivatedTime == b.PowerUpActivatedTime && a.PowerUp == b.PowerUp && a.DailyTime == b.DailyTime &&
           a.LoginStreak == b.LoginStreak && a.LoginStreakRecorded == b.LoginStreakRecorded &&
           a.LoginStreakClaimed == b.LoginStreakClaimed && a.LoginStreakReward == b.LoginStreakReward &&
           a.eventsAssigned == b.eventsAssigned && SameElements(a.eventElements, b.eventElements) &&
           a.volume == b.volume && a.playTimeLocal == b.playTimeLocal && a.playTimeCloud == b.playTimeCloud &&
           a.prestigeChips == b.prestigeChips;
}

}  // namespace bakehouse
