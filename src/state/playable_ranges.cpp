/*
 * Puts the numbers of a decoded save back into range and notes each change as text.
 * DecodePlayableSave decodes first and passes the record on; ClampToPlayableRanges then walks the
 * record's own members and after them its element tables. Both go through one Clamper, which edits
 * the record in place and appends to the caller's list. A value already in range is neither
 * touched nor reported.
 */
#include "state/playable_ranges.hpp"

#include <cmath>
#include <cstdio>

namespace bakehouse {
namespace {

// Six significant digits are enough for a report, and even the longest such text, like
// -1.79769e+308, fits the buffer.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

class Clamper {
public:
    explicit Clamper(std::vector<std::string>& clamped) : clamped_(clamped) {}

    // Not a number becomes `fallback`; anything else is held within [lowest, highest].
    void Hold(double& value, double lowest, double highest, double fallback, const std::string& name) {
        // NaN is tested first because every comparison with it is false, so it would otherwise
        // pass as being in range. It also differs from itself, so the early return below never
        // takes it for unchanged. For Level, NaN and -5 both become 1, and infinity becomes
        // kHighestLevel.
        const double held = std::isnan(value) ? fallback : value < lowest ? lowest : value > highest ? highest : value;
        if (held == value) return;
        clamped_.push_back(name + " " + Number(value) + " -> " + Number(held));
        value = held;
    }
    void Amount(double& value, const std::string& name) { Hold(value, 0, kLargestAmount, 0, name); }
    void Amounts(OptionalArray<double>& values, const std::string& name) {
        if (!values) return;
        for (std::size_t i = 0; i < values->size(); ++i) Amount((*values)[i], name + "[" + std::to_string(i) + "]");
    }
    void NotNegative(int& value, const std::string& name) {
        if (value >= 0) return;
        clamped_.push_back(name + " " + std::to_string(value) + " -> 0");
        value = 0;
    }

    // Calls `each` on every element that is not null, with a prefix such as
    // "SaveData.shopElements[3]." for its members' names. An absent table and null slots are
    // skipped and stay as they are. An element shared by two slots is corrected at the first, so
    // the second finds nothing left to report.
    template <typename Element, typename Each>
    void Table(OptionalArray<std::shared_ptr<Element>>& table, const std::string& name, Each each) {
        if (!table) return;
        for (std::size_t i = 0; i < table->size(); ++i)
            if (const auto& element = (*table)[i]) each(*element, name + "[" + std::to_string(i) + "].");
    }

private:
    // Refers to the caller's list, which must outlive the clamper.
    std::vector<std::string>& clamped_;
};

}  // namespace

void ClampToPlayableRanges(SaveData& record, std::vector<std::string>& clamped) {
    Clamper clamp(clamped);
    const std::string at = "SaveData.";
    clamp.Amount(record.CookieCount, at + "CookieCount");
    clamp.Amount(record.CookieDoughCount, at + "CookieDoughCount");
    clamp.Amount(record.CookiePerSecond, at + "CookiePerSecond");
    clamp.Amount(record.CookieDoughPerSecond, at + "CookieDoughPerSecond");
    clamp.Amount(record.LastOfflineCookie, at + "LastOfflineCookie");
    clamp.Amount(record.LastOfflineCookieDough, at + "LastOfflineCookieDough");
    clamp.Hold(record.Level, 1, kHighestLevel, 1, at + "Level");
    clamp.Amount(record.LevelExp, at + "LevelExp");
    // NaN falls back to the price a new record starts with; a negative price is still held at 0.
    clamp.Hold(record.StockPrice, 0, kLargestAmount, SaveData{}.StockPrice, at + "StockPrice");
    clamp.Amount(record.CookieSpent, at + "CookieSpent");
    clamp.Amount(record.CookieSpentInCookieMarket, at + "CookieSpentInCookieMarket");
    clamp.Amount(record.NumberOfShare, at + "NumberOfShare");
    clamp.NotNegative(record.LoginStreak, at + "LoginStreak");
    clamp.Amount(record.LoginStreakReward, at + "LoginStreakReward");
    clamp.Amount(record.playTimeLocal, at + "playTimeLocal");
    clamp.Amount(record.playTimeCloud, at + "playTimeCloud");
    clamp.Amount(record.prestigeChips, at + "prestigeChips");

    // Shops, upgrades and managers share this rule, as all three tables hold ShopElement. Their
    // levels may be 0, unlike the player's, which starts at 1.
    const auto shop = [&clamp](ShopElement& element, const std::string& name) {
        clamp.Hold(element.Level, 0, kHighestLevel, 0, name + "Level");
        clamp.Amount(element.StartingPrice, name + "StartingPrice");
        clamp.Amount(element.Price, name + "Price");
        clamp.Amount(element.StartingProduce, name + "StartingProduce");
    };
    clamp.Table(record.shopElements, at + "shopElements", shop);
    clamp.Table(record.upgradeElements, at + "upgradeElements", shop);
    clamp.Table(record.managerElements, at + "managerElements", shop);
    clamp.Table(record.statisticElements, at + "statisticElements",
                [&clamp](StatisticElement& element, const std::string& name) {
                    clamp.Amount(element.StatisticProgress, name + "StatisticProgress");
                });
    clamp.Table(record.achievementElements, at + "achievementElements",
                [&clamp](AchievementElement& element, const std::string& name) {
                    clamp.Amount(element.AchievementProgress, name + "AchievementProgress");
                    clamp.Amounts(element.AchievementBaseRequirement, name + "AchievementBaseRequirement");
                    clamp.Amounts(element.AchievementReward, name + "AchievementReward");
                });
    clamp.Table(record.eventElements, at + "eventElements", [&clamp](EventElement& element, const std::string& name) {
        clamp.Amount(element.EventBaseRequirement, name + "EventBaseRequirement");
        clamp.Amount(element.EventReward, name + "EventReward");
        clamp.Amount(element.EventProgress, name + "EventProgress");
    });
}

std::shared_ptr<SaveData> DecodePlayableSave(std::span<const std::uint8_t> bytes, std::string* error,
                                             SaveRepairs* repairs) {
    // Collected locally, because the clamping needs a list even when the caller passes no
    // `repairs`.
    SaveRepairs found;
    auto record = DecodeSaveData(bytes, error, &found);
    if (record) ClampToPlayableRanges(*record, found.clamped);
    // Assigned on failure too, so a caller that reuses one SaveRepairs does not keep entries from
    // an earlier save.
    if (repairs) *repairs = std::move(found);
    return record;
}

}  // namespace bakehouse
