/*
 * Pins which texts the parser takes: the whole text must be a decimal number within double's
 * range. The result comes back through a reference, which a refused text must leave as it was.
 */
#include "engine/parse_double.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

TEST(ParseDouble, ReadsWholeDecimalNumbers) {
    const struct {
        std::string_view text;
        double expected;
    } cases[] = {{"12.5", 12.5}, {"-3e-4", -3e-4}, {"0", 0}, {"1E3", 1000}, {".5", 0.5},
                 {"123456789012345", 123456789012345.0}, {"1.7976931348623157e308", 1.7976931348623157e308}};
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a success that wrote nothing would show.
        double value = -1;
        EXPECT_TRUE(engine::ParseDouble(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// What strtod would take but from_chars refuses stays refused on every standard library.
TEST(ParseDouble, RefusesPartsBlanksSignsHexadecimalAndOverflow) {
    for (const std::string_view text : {"", " 1", "1 ", "+1", "0x10", "1.5x", "1e999", "e5", "-", "1,5"}) {
        // The 7 must survive, so callers can put a default there before parsing.
        double value = 7;
        EXPECT_FALSE(engine::ParseDouble(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 7) << '"' << text << '"';
    }
}

}  // namespace
