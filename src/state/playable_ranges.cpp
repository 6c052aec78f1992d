#include "state/playable_ranges.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

namespace bakehouse {
namespace {

// Six significant digits are enough for a report, and even the longest such text, like
// -1.79769e+308, fits the buffer.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// What play can make of a number, and whether holding it changes what the player owns.
struct Range {
    double lowest;
    double highest;
    bool kinds = false;  // the values name kinds: one outside is no kind, not a near one
};
constexpr Range kAmount{0, kLargestAmount};                // totals, rates, prices, progress, play time
constexpr Range kSigned{-kLargestAmount, kLargestAmount};  // a profit or loss
// Levels have no ceiling of their own: the prices and rates built on them saturate.
constexpr Range kLevel{1, kLargestAmount};       // the player's level starts at 1
constexpr Range kEntryLevel{0, kLargestAmount};  // a catalogue entry starts unbought
constexpr Range kCount{0, std::numeric_limits<int>::max()};
constexpr Range kBonusKind{0, 4, true};   // the four kinds of the x2 bonus, then "none"
constexpr Range kSoundLevel{0, 2, true};  // mute, half, full
constexpr double kNoBonus = 4;

enum class Owns { Nothing, Something };

template <typename Record, typename T>
struct Rule {
    const char* name;
    T Record::*member;
    Range range;
    Owns owns;
    std::optional<double> fallback = std::nullopt;  // in place of the new game's value
};

// The statistic "Profit made in market" (and the achievements tied to it) goes below zero
// whenever shares are sold for less than they cost.
constexpr int kMarketProfit = 8;

// The rules of every number the record holds; a member not named here has no range
// (identifiers, flags, save times, texts).
constexpr Rule<SaveData, double> kRecordAmounts[] = {
    {"CookieCount", &SaveData::CookieCount, kAmount, Owns::Something},
    {"CookieDoughCount", &SaveData::CookieDoughCount, kAmount, Owns::Something},
    {"CookiePerSecond", &SaveData::CookiePerSecond, kAmount, Owns::Nothing},
    {"CookieDoughPerSecond", &SaveData::CookieDoughPerSecond, kAmount, Owns::Nothing},
    {"LastOfflineCookie", &SaveData::LastOfflineCookie, kAmount, Owns::Nothing},
    {"LastOfflineCookieDough", &SaveData::LastOfflineCookieDough, kAmount, Owns::Nothing},
    {"Level", &SaveData::Level, kLevel, Owns::Something},
    {"LevelExp", &SaveData::LevelExp, kAmount, Owns::Something},
    {"StockPrice", &SaveData::StockPrice, kAmount, Owns::Nothing},
    {"CookieSpent", &SaveData::CookieSpent, kAmount, Owns::Nothing},
    {"CookieSpentInCookieMarket", &SaveData::CookieSpentInCookieMarket, kAmount, Owns::Nothing},
    {"NumberOfShare", &SaveData::NumberOfShare, kAmount, Owns::Something},
    {"LoginStreakReward", &SaveData::LoginStreakReward, kAmount, Owns::Nothing},
    // Not owned as such, but it decides which of two games is kept.
    {"playTimeLocal", &SaveData::playTimeLocal, kAmount, Owns::Something},
    {"playTimeCloud", &SaveData::playTimeCloud, kAmount, Owns::Nothing},
    {"prestigeChips", &SaveData::prestigeChips, kAmount, Owns::Something},
};
constexpr Rule<SaveData, int> kRecordCounts[] = {
    {"LoginStreak", &SaveData::LoginStreak, kCount, Owns::Nothing},
    {"PowerUp", &SaveData::PowerUp, kBonusKind, Owns::Nothing, kNoBonus},
    {"volume", &SaveData::volume, kSoundLevel, Owns::Nothing},
};
constexpr Rule<ShopElement, double> kEntryAmounts[] = {
    {"Level", &ShopElement::Level, kEntryLevel, Owns::Something},
    {"StartingPrice", &ShopElement::StartingPrice, kAmount, Owns::Nothing},
    {"Price", &ShopElement::Price, kAmount, Owns::Nothing},
    {"StartingProduce", &ShopElement::StartingProduce, kAmount, Owns::Nothing},
};
constexpr Rule<EventElement, double> kEventAmounts[] = {
    {"EventBaseRequirement", &EventElement::EventBaseRequirement, kAmount, Owns::Nothing},
    {"EventReward", &EventElement::EventReward, kAmount, Owns::Nothing},
    {"EventProgress", &EventElement::EventProgress, kAmount, Owns::Nothing},
};
// Statistics and achievement progress: kAmount, or kSigned for the market profit.
// Achievement requirements and rewards: kAmount, owning nothing (the tables restore them).

class Holder {
public:
    explicit Holder(SaveRepairs& repairs) : repairs_(repairs) {}

    // Not a number, or a kind outside the range, becomes `fallback`; any other number is
    // held within the range.
    template <typename T>
    void Hold(T& value, Range range, double fallback, Owns owns, const std::string& name) {
        const double read = static_cast<double>(value);
        const bool outside = read < range.lowest || read > range.highest;
        const double held = std::isnan(read) || (outside && range.kinds) ? fallback
                            : read < range.lowest                        ? range.lowest
                            : read > range.highest                       ? range.highest
                                                                         : read;
        if (held == read) return;
        (owns == Owns::Something ? repairs_.clamped : repairs_.corrected)
            .push_back(name + " " + Number(read) + " -> " + Number(held));
        value = static_cast<T>(held);
    }

    template <typename Record, typename T, std::size_t N>
    void Apply(Record& record, const Rule<Record, T> (&rules)[N], const Record& fresh, const std::string& at) {
        for (const auto& rule : rules)
            Hold(record.*rule.member, rule.range, rule.fallback.value_or(static_cast<double>(fresh.*rule.member)),
                 rule.owns, at + rule.name);
    }

    void Amounts(OptionalArray<double>& values, const std::string& name) {
        if (!values) return;
        for (std::size_t i = 0; i < values->size(); ++i)
            Hold((*values)[i], kAmount, 0.0, Owns::Nothing, name + "[" + std::to_string(i) + "]");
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
    SaveRepairs& repairs_;
};

Range ProgressRange(int statistic) { return statistic == kMarketProfit ? kSigned : kAmount; }

}  // namespace

double Saturated(double amount) {
    return std::isinf(amount) ? std::copysign(kLargestAmount, amount) : amount;
}

void SaturateAmounts(SaveData& record) {
    for (const auto& rule : kRecordAmounts) record.*rule.member = Saturated(record.*rule.member);
    if (record.statisticElements)
        for (const auto& statistic : *record.statisticElements)
            if (statistic) statistic->StatisticProgress = Saturated(statistic->StatisticProgress);
    if (record.eventElements)
        for (const auto& event : *record.eventElements)
            if (event) event->EventProgress = Saturated(event->EventProgress);
}

void ClampToPlayableRanges(SaveData& record, SaveRepairs& repairs) {
    Holder hold(repairs);
    const std::string at = "SaveData.";
    const SaveData fresh;
    hold.Apply(record, kRecordAmounts, fresh, at);
    hold.Apply(record, kRecordCounts, fresh, at);

    const ShopElement freshEntry(0, 0, std::nullopt, 0, 0);
    const auto entry = [&](ShopElement& element, const std::string& name) {
        hold.Apply(element, kEntryAmounts, freshEntry, name);
    };
    hold.Table(record.shopElements, at + "shopElements", entry);
    hold.Table(record.upgradeElements, at + "upgradeElements", entry);
    hold.Table(record.managerElements, at + "managerElements", entry);
    hold.Table(record.statisticElements, at + "statisticElements",
               [&hold](StatisticElement& element, const std::string& name) {
                   hold.Hold(element.StatisticProgress, ProgressRange(element.Id), 0.0, Owns::Nothing,
                             name + "StatisticProgress");
               });
    hold.Table(record.achievementElements, at + "achievementElements",
               [&hold](AchievementElement& element, const std::string& name) {
                   hold.Hold(element.AchievementProgress, ProgressRange(element.TiedStatistic), 0.0, Owns::Nothing,
                             name + "AchievementProgress");
                   hold.Amounts(element.AchievementBaseRequirement, name + "AchievementBaseRequirement");
                   hold.Amounts(element.AchievementReward, name + "AchievementReward");
               });
    const EventElement freshEvent(0, std::nullopt, std::nullopt, 0, false, std::nullopt, 0);
    hold.Table(record.eventElements, at + "eventElements", [&](EventElement& element, const std::string& name) {
        hold.Apply(element, kEventAmounts, freshEvent, name);
    });
}

std::shared_ptr<SaveData> DecodePlayableSave(std::span<const std::uint8_t> bytes, std::string* error,
                                             SaveRepairs* repairs) {
    SaveRepairs found;
    auto record = DecodeSaveData(bytes, error, &found);
    if (record) ClampToPlayableRanges(*record, found);
    if (repairs) *repairs = std::move(found);
    return record;
}

}  // namespace bakehouse
