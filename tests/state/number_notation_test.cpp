/*
 * Checks how large amounts are written in the three notations, and how a finished text is
 * shortened afterwards. The formatter receives only the number and takes the notation from a
 * process-wide setting, so a test calls UseNotation before it formats. WithExponents works the
 * other way round: it gets text, finds the amounts of a million and more in it, and rewrites those
 * in scientific form.
 */
#include "state/number_notation.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/platform.hpp"
#include "state/player_properties.hpp"

namespace bakehouse {
namespace {

// One amount with the text expected for it in each notation.
struct NotationCase {
    double value;
    const char* standard;
    const char* scientific;
    const char* engineering;
};

class NotationTest : public ::testing::TestWithParam<NotationCase> {
protected:
    // The chosen notation outlives a test, so it is reset here to keep it from reaching the next
    // one.
    void TearDown() override { engine::ResetProcessState(); }
};

// The display format in each notation, as a shop or a total shows it.
TEST_P(NotationTest, ShowsTheAmountInEveryNotation) {
    const NotationCase& c = GetParam();
    for (const auto& [notation, shown] : {std::pair{NumberNotation::Standard, c.standard},
                                          std::pair{NumberNotation::Scientific, c.scientific},
                                          std::pair{NumberNotation::Engineering, c.engineering}}) {
        UseNotation(notation);
        EXPECT_EQ(PlayerProperties::ParseDoubleToString(c.value), shown) << NotationName(notation);
    }
}

constexpr double kLargest = std::numeric_limits<double>::max();

// Digits are cut and never rounded up: 12345678 gives 1.234e7, not 1.235e7. Scientific keeps one
// digit before the point. Engineering keeps the exponent a multiple of three and four digits in
// all, so the same amount reads 12.34e6 and 987654321 reads 987.6e6. Standard has three decimals
// after each suffix.
INSTANTIATE_TEST_SUITE_P(
    SuffixBoundaries, NotationTest,
    ::testing::Values(
        // Below a million every notation writes the integer part, negative amounts of any size too.
        NotationCase{999999.99, "999999", "999999", "999999"},
        NotationCase{-1234567890, "-1234567890", "-1234567890", "-1234567890"},
        NotationCase{1e6, "1.000M", "1.000e6", "1.000e6"},
        NotationCase{1999999, "1.999M", "1.999e6", "1.999e6"},
        NotationCase{12345678, "12.345M", "1.234e7", "12.34e6"},
        NotationCase{987654321, "987.654M", "9.876e8", "987.6e6"},
        NotationCase{1e9, "1.000B", "1.000e9", "1.000e9"},
        NotationCase{999999999999999, "999.999T", "9.999e14", "999.9e12"},
        NotationCase{1e12, "1.000T", "1.000e12", "1.000e12"},
        NotationCase{1.5e15, "1.500Qa", "1.500e15", "1.500e15"},
        NotationCase{1.234e16, "12.340Qa", "1.234e16", "12.34e15"},
        NotationCase{4.2e18, "4.200Qi", "4.200e18", "4.200e18"},
        NotationCase{1e21, "1.000Sx", "1.000e21", "1.000e21"},
        NotationCase{3.3e24, "3.300Sp", "3.300e24", "3.300e24"},
        NotationCase{7e27, "7.000Oc", "7.000e27", "7.000e27"},
        NotationCase{1e30, "1.000No", "1.000e30", "1.000e30"},
        NotationCase{1e33, "1.000Dec", "1.000e33", "1.000e33"},
        // Past the last suffix Standard's integer part grows; the exponents go on.
        NotationCase{1.234e36, "1234.000Dec", "1.234e36", "1.234e36"},
        NotationCase{5.678e40, "56780000.000Dec", "5.678e40", "56.78e39"},
        NotationCase{-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity", "-Infinity"}));

// Scientific and Engineering shift the same four digits: 1.797e308 becomes 179.7e306, since 308 is
// no multiple of three. Standard falls back to plain digits at this size, 309 of them.
TEST_F(NotationTest, TheLargestAmountsKeepAShortFormOutsideStandard) {
    UseNotation(NumberNotation::Scientific);
    EXPECT_EQ(PlayerProperties::ParseDoubleToString(kLargest), "1.797e308");
    UseNotation(NumberNotation::Engineering);
    EXPECT_EQ(PlayerProperties::ParseDoubleToString(kLargest), "179.7e306");
    UseNotation(NumberNotation::Standard);
    EXPECT_EQ(PlayerProperties::ParseDoubleToString(kLargest).size(), 309u) << "the integer text, as before";
}

// A box too narrow for the standard form shows the scientific one: the same digits, so it reads
// what the Scientific notation would, from a million to the largest double.
TEST_F(NotationTest, TheShorterFormOfAStandardAmountIsItsScientificForm) {
    // Steps of 1.37 vary the leading digits across all exponents. Near the top another step would
    // overflow to infinity, so the value is set to kLargest instead, which ends the loop.
    for (double value = 1e6; value < kLargest; value = value < kLargest / 1.37 ? value * 1.37 : kLargest) {
        UseNotation(NumberNotation::Standard);
        const std::string standard = PlayerProperties::ParseDoubleToString(value);
        UseNotation(NumberNotation::Scientific);
        // Both sides must cut their digits alike. If the standard text were rounded and the
        // scientific one cut, the two would differ in the last digit for some of these values.
        EXPECT_EQ(WithExponents(standard), PlayerProperties::ParseDoubleToString(value)) << standard;
    }
    UseNotation(NumberNotation::Scientific);
    EXPECT_EQ(WithExponents(PlayerProperties::ParseDoubleToString(kLargest)), "1.797e308");
}

TEST(ShorterForm, RewritesEveryAmountOfATextAndNothingElse) {
    // The digits before the point are 54 and nineteen zeros, or 5.4e20. Dec stands for 1e33, so
    // the whole amount is 5.4e53.
    const std::string dec54 = "54" + std::string(19, '0') + ".000Dec";
    // The first rows are amounts set in other text, with signs, brackets and a leading C that must
    // survive: C987.654B is 987.654e9 and turns into C9.876e11. The rows that stay unchanged
    // include long digit runs inside file names and after a letter v, which are not amounts
    // although they pass a million.
    const struct {
        std::string text, shorter;
    } cases[] = {
        {"+" + dec54 + "\n(50%)", "+5.400e53\n(50%)"},
        {"(" + dec54 + "/s)", "(5.400e53/s)"},
        {"C12.345M and C987.654B", "C1.234e7 and C9.876e11"},
        {"-" + std::string("1") + std::string(300, '0'), "-1.000e300"},
        {"You were offline for 31536000 seconds", "You were offline for 3.153e7 seconds"},
        // Already short, or no amount of a million: as it was.
        {"1.234e300 and 12.34e18", "1.234e300 and 12.34e18"},
        {"level 5000, 999999 cookies, x100, 15:00", "level 5000, 999999 cookies, x100, 15:00"},
        {"kept as /tmp/exports/bakehouse-20270102-123828.txt.", "kept as /tmp/exports/bakehouse-20270102-123828.txt."},
        {"saves/Save-12345678.save and v12345678", "saves/Save-12345678.save and v12345678"},
        {"0.2% and 1.000 alone", "0.2% and 1.000 alone"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithExponents(c.text), c.shorter) << c.text;
}

// Names are matched exactly, so lower case is refused here. A caller that wants to accept any case
// has to handle that itself.
TEST(NotationNames, ReadBackAndRefuseOthers) {
    for (const NumberNotation notation : kNotations) EXPECT_EQ(NotationNamed(NotationName(notation)), notation);
    EXPECT_EQ(NotationNamed("scientific"), std::nullopt);
    EXPECT_EQ(NotationNamed(""), std::nullopt);
}

}  // namespace
}  // namespace bakehouse
