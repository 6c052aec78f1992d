// The value rules of every door into the record, one row per rule: what play itself can
// make loads as it stands, what no play makes is held, and only a hold of what the player
// owns makes the record damaged.

#include "state/playable_ranges.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "state/save_codec.hpp"
#include "state/save_text.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"

namespace bakehouse {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// What a load reports for a value: nothing at all, a correction that leaves the record sound, or
// damage to something the player owns.
enum class Verdict { AsItStands, Corrected, Damaged };

// One row describes how to put a value into a record, how to read it back after decoding, and what
// must be found there.
struct ValueRule {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach the
    // record only through their parameter.
    void (*arrange)(SaveData& record);                  // finite values, written as the game writes
    // The member pointers are to double fields of SaveData itself. A value inside a list element
    // or an int field has to be set through arrange.
    std::vector<std::pair<double SaveData::*, double>> raw;  // numbers the game never writes
    double (*read)(const SaveData& record);
    // Compared with EXPECT_EQ, so it can't be NaN, which equals nothing. Rows that feed in NaN
    // therefore name the number it is replaced by.
    double expected;
    Verdict verdict;
};

// Grows the list until the id has an entry, giving each new one its index as id and a progress of
// zero. Rows can thus use statistic 8 whatever the sample record holds.
StatisticElement& StatisticOf(SaveData& record, int id) {
    auto& statistics = *record.statisticElements;
    while (statistics.size() <= static_cast<std::size_t>(id))
        statistics.push_back(std::make_shared<StatisticElement>(static_cast<int>(statistics.size()), "", 0));
    return *statistics[static_cast<std::size_t>(id)];
}
// Reads without growing or checking, so the entry must already exist. The rows meet this by
// arranging the same id that they read.
const StatisticElement& StatisticOf(const SaveData& record, int id) {
    return *(*record.statisticElements)[static_cast<std::size_t>(id)];
}

// For rows whose bad value arrives only through the raw list.
void Nothing(SaveData&) {}

// A value out of range moves to a bound or a default: a level of 0 becomes 1, infinite dough
// becomes the largest double, and a NaN becomes 0 except for the stock price, which goes to 5.
// Bonus kinds -1 and 7 both become 4, the value for no bonus. Statistic 8 may be negative, and so
// may an achievement tied to it, while statistic 0 is held at 0.
const ValueRule kRules[] = {
    // What play makes.
    {"AMarketLoss", [](SaveData& r) { StatisticOf(r, 8).StatisticProgress = -4.5e6; }, {},
     [](const SaveData& r) { return StatisticOf(r, 8).StatisticProgress; }, -4.5e6, Verdict::AsItStands},
    {"AnAchievementOnTheMarketLoss",
     [](SaveData& r) {
         (*r.achievementElements)[0]->TiedStatistic = 8;
         (*r.achievementElements)[0]->AchievementProgress = -7;
     },
     {}, [](const SaveData& r) { return (*r.achievementElements)[0]->AchievementProgress; }, -7, Verdict::AsItStands},
    {"AStatisticPastItsLastTier", [](SaveData& r) { (*r.achievementElements)[0]->AchievementProgress = 1e30; }, {},
     [](const SaveData& r) { return (*r.achievementElements)[0]->AchievementProgress; }, 1e30, Verdict::AsItStands},
    {"AHighLevel", [](SaveData& r) { r.Level = 5000; }, {}, [](const SaveData& r) { return r.Level; }, 5000,
     Verdict::AsItStands},
    {"AnEntryLevelBeyondAnyPrice", [](SaveData& r) { (*r.shopElements)[2]->Level = 1e300; }, {},
     [](const SaveData& r) { return (*r.shopElements)[2]->Level; }, 1e300, Verdict::AsItStands},
    {"TheLargestAmount", [](SaveData& r) { r.CookieCount = kLargest; }, {},
     [](const SaveData& r) { return r.CookieCount; }, kLargest, Verdict::AsItStands},
    {"TheLongestStreak", [](SaveData& r) { r.LoginStreak = std::numeric_limits<int>::max(); }, {},
     [](const SaveData& r) { return double(r.LoginStreak); }, std::numeric_limits<int>::max(), Verdict::AsItStands},
    {"NoBonus", [](SaveData& r) { r.PowerUp = 4; }, {}, [](const SaveData& r) { return double(r.PowerUp); }, 4,
     Verdict::AsItStands},
    // What no play makes, in what the player owns.
    {"CookiesNotANumber", Nothing, {{&SaveData::CookieCount, kNaN}}, [](const SaveData& r) { return r.CookieCount; },
     0, Verdict::Damaged},
    {"DoughInfinite", Nothing, {{&SaveData::CookieDoughCount, kInf}},
     [](const SaveData& r) { return r.CookieDoughCount; }, kLargest, Verdict::Damaged},
    {"SharesBelowZero", [](SaveData& r) { r.NumberOfShare = -1; }, {},
     [](const SaveData& r) { return r.NumberOfShare; }, 0, Verdict::Damaged},
    {"ChipsMinusInfinite", Nothing, {{&SaveData::prestigeChips, -kInf}},
     [](const SaveData& r) { return r.prestigeChips; }, 0, Verdict::Damaged},
    {"LevelZero", [](SaveData& r) { r.Level = 0; }, {}, [](const SaveData& r) { return r.Level; }, 1,
     Verdict::Damaged},
    {"LevelFarBelowZero", [](SaveData& r) { r.Level = -9.43e131; }, {}, [](const SaveData& r) { return r.Level; },
     1, Verdict::Damaged},
    {"ExperienceBelowZero", [](SaveData& r) { r.LevelExp = -1; }, {}, [](const SaveData& r) { return r.LevelExp; },
     0, Verdict::Damaged},
    {"AnEntryLevelBelowZero", [](SaveData& r) { (*r.shopElements)[1]->Level = -3; }, {},
     [](const SaveData& r) { return (*r.shopElements)[1]->Level; }, 0, Verdict::Damaged},
    {"PlayTimeNotANumber", Nothing, {{&SaveData::playTimeLocal, kNaN}},
     [](const SaveData& r) { return r.playTimeLocal; }, 0, Verdict::Damaged},
    // What no play makes, where it owns nothing: held, and the record still stands.
    {"ARateNotANumber", Nothing, {{&SaveData::CookiePerSecond, kNaN}},
     [](const SaveData& r) { return r.CookiePerSecond; }, 0, Verdict::Corrected},
    {"AStockPriceNotANumber", Nothing, {{&SaveData::StockPrice, kNaN}}, [](const SaveData& r) { return r.StockPrice; },
     5, Verdict::Corrected},
    {"AStreakBelowZero", [](SaveData& r) { r.LoginStreak = -3; }, {},
     [](const SaveData& r) { return double(r.LoginStreak); }, 0, Verdict::Corrected},
    {"ABonusKindPastTheLast", [](SaveData& r) { r.PowerUp = 7; }, {},
     [](const SaveData& r) { return double(r.PowerUp); }, 4, Verdict::Corrected},
    {"ABonusKindBelowTheFirst", [](SaveData& r) { r.PowerUp = -1; }, {},
     [](const SaveData& r) { return double(r.PowerUp); }, 4, Verdict::Corrected},
    {"ASoundLevelThatIsNone", [](SaveData& r) { r.volume = 9; }, {}, [](const SaveData& r) { return double(r.volume); },
     2, Verdict::Corrected},
    {"AStatisticBelowZero", [](SaveData& r) { StatisticOf(r, 0).StatisticProgress = -1; }, {},
     [](const SaveData& r) { return StatisticOf(r, 0).StatisticProgress; }, 0, Verdict::Corrected},
    {"AnObjectiveRewardBelowZero", [](SaveData& r) { (*r.eventElements)[0]->EventReward = -5; }, {},
     [](const SaveData& r) { return (*r.eventElements)[0]->EventReward; }, 0, Verdict::Corrected},
};

class ValueRules : public ::testing::TestWithParam<ValueRule> {
protected:
    // Builds the save for the current row afresh on each call, in the order sample record,
    // arrange, raw numbers.
    std::vector<std::uint8_t> Bytes() const {
        auto record = testing::PlayedRecord(1000);
        // The objective has to be in place before arrange runs, because one row writes to its
        // first element.
        record->eventElements = std::vector<EventElementPtr>{
            std::make_shared<EventElement>(0, "Tap", "Tap the cookie", 10, false, "0/10", 50)};
        GetParam().arrange(*record);
        return testing::EncodeWithRawDoubles(*record, GetParam().raw);
    }
};

TEST_P(ValueRules, HoldOnlyWhatNoPlayMakes) {
    const ValueRule& rule = GetParam();
    SaveRepairs repairs;
    const auto record = DecodePlayableSave(Bytes(), nullptr, &repairs);
    // Damage does not make the decoder return null. The caller gets a usable record and must look
    // at the repairs to learn that something was lost.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(rule.read(*record), rule.expected);
    // empty() speaks only of damage: a row that is merely corrected still expects it to be true.
    // Corrections have to be read from their own list, as the next line does.
    EXPECT_EQ(repairs.empty(), rule.verdict != Verdict::Damaged) << repairs.Describe();
    EXPECT_EQ(repairs.corrected.empty(), rule.verdict != Verdict::Corrected) << repairs.Describe();
    // Bad values are replaced where they stand; no element is removed for them.
    EXPECT_TRUE(repairs.dropped.empty()) << repairs.Describe();
}

// An imported text takes the same rules as a load: what a load would take as it stands is
// offered, and what it would call damaged is refused.
TEST_P(ValueRules, AreTheImportsRulesToo) {
    const SaveReading reading = ReadSaveText(EncodeSaveText(Bytes()));
    // Here the decoder's leniency ends: the same bytes that still load as a damaged record give no
    // record at all when imported. Corrected rows do come through, with the corrected value.
    EXPECT_EQ(reading.record != nullptr, GetParam().verdict != Verdict::Damaged) << reading.problem;
    if (reading.record) {
        EXPECT_EQ(GetParam().read(*reading.record), GetParam().expected);
    }
    // The file reader takes the save bytes directly, without the text encoding used above, and has
    // to reach the same verdict.
    const SaveReading file = ReadSaveFileContent(Bytes());
    EXPECT_EQ(file.record != nullptr, GetParam().verdict != Verdict::Damaged) << file.problem;
}

// The row names become test names, so they must be unique and made of letters, digits and
// underscores only, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rows, ValueRules, ::testing::ValuesIn(kRules),
                         [](const auto& param) { return std::string(param.param.name); });

// Saturation keeps the sign, unlike the range rules: minus infinity becomes the lowest finite
// double here, whereas the table above holds infinitely negative chips at 0.
TEST(Saturation, AnInfinityStandsForTheLargestAmountOfItsSign) {
    EXPECT_EQ(Saturated(kInf), kLargest);
    EXPECT_EQ(Saturated(-kInf), -kLargest);
    EXPECT_EQ(Saturated(kLargest), kLargest);
    EXPECT_EQ(Saturated(-2.5), -2.5);
    EXPECT_TRUE(std::isnan(Saturated(kNaN))) << "not a number is no overflow; the rules hold it";
}

TEST(Saturation, APassHoldsEveryTotalRateAndProgressFinite) {
    SaveData record;
    // The sum exceeds the range of a double and yields infinity, the way a real total would
    // overflow.
    record.CookieCount = kLargest + kLargest;
    record.CookieDoughCount = -kInf;
    record.CookiePerSecond = kInf;
    // Statistic 8 is the one the table lets go below zero, so a negative infinity is a case that a
    // run of losses could reach.
    record.statisticElements = std::vector<StatisticElementPtr>{std::make_shared<StatisticElement>(8, "", -kInf)};
    record.eventElements =
        std::vector<EventElementPtr>{std::make_shared<EventElement>(0, "", "", 1, false, "", 1)};
    (*record.eventElements)[0]->EventProgress = kInf;
    // Works on the record in place, covering the totals and rates as well as the progress inside
    // both lists.
    SaturateAmounts(record);
    EXPECT_EQ(record.CookieCount, kLargest);
    EXPECT_EQ(record.CookieDoughCount, -kLargest);
    EXPECT_EQ(record.CookiePerSecond, kLargest);
    EXPECT_EQ((*record.statisticElements)[0]->StatisticProgress, -kLargest);
    EXPECT_EQ((*record.eventElements)[0]->EventProgress, kLargest);
}

}  // namespace
}  // namespace bakehouse
