#include "state/player_properties.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace bakehouse {
namespace {

struct DisplayCase {
    double value;
    const char* shown;
};

TEST(ParseDoubleToStringTest, ShowsEveryAmountInTheDisplayForm) {
    const DisplayCase cases[] = {
        {0, "0"},
        {0.75, "0"},
        {123.7, "123"},
        {999999, "999999"},
        {999999.99, "999999"},
        {999999.9999999999, "1000000"},  // the 15-digit reduction carries into the integer
        {-1234567, "-1234567"},
        {-1e20, "-100000000000000000000"},
        {-0.5, "-0"},
        {1000000, "1.000M"},
        {1234567.89, "1.234M"},
        {1999999, "1.999M"},
        {12345678, "12.345M"},
        {987654321, "987.654M"},
        {1000000000, "1.000B"},
        {2.5e12, "2.500T"},
        {999999999999999, "999.999T"},
        {1.5e15, "1.500Qa"},
        {4.2e18, "4.200Qi"},
        {1e21, "1.000Sx"},
        {3.3e24, "3.300Sp"},
        {7e27, "7.000Oc"},
        {1e30, "1.000No"},
        {1e33, "1.000Dec"},
        {1.234e36, "1234.000Dec"},
        {100.00000000000009, "100"},
        {1.70978946685747e19, "17.097Qi"},
    };
    for (const DisplayCase& c : cases) EXPECT_EQ(PlayerProperties::ParseDoubleToString(c.value), c.shown) << c.value;
}

TEST(ParseDoubleToStringTest, AmountsBeyondTheLargestFiniteValueGetNoSuffix) {
    EXPECT_EQ(PlayerProperties::ParseDoubleToString(INFINITY), "Infinity");
    EXPECT_EQ(PlayerProperties::ParseDoubleToString(NAN), "NaN");
    const std::string largest = PlayerProperties::ParseDoubleToString(DBL_MAX);
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 15), "179769313486232");
    EXPECT_EQ(largest.find_first_not_of('0', 15), std::string::npos);
}

}  // namespace
}  // namespace bakehouse
