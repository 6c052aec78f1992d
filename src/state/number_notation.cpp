/*
 * Holds the process-wide choice of notation, converts it to and from its name, and writes amounts
 * of at least one million in an exponent form. The choice sits in one function-local static, which
 * CurrentNotation reads and UseNotation writes. WithExponent takes the notation as an argument and
 * does not look at that static.
 */
#include "state/number_notation.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/platform.hpp"

namespace bakehouse {
namespace {

// The standard format reads 15 significant digits; the exponent forms start from the
// same digits, so both truncate the same way.
constexpr int kSignificantDigits = 15;
constexpr int kShownDigits = 4;
constexpr double kFirstExponentAmount = 1e6;

NumberNotation& notationInForce() {
    // Built on first use, which also registers the reset, so a process reset puts Standard back.
    static NumberNotation notation = [] {
        engine::RegisterProcessReset([] { UseNotation(NumberNotation::Standard); });
        return NumberNotation::Standard;
    }();
    return notation;
}

}  // namespace

NumberNotation CurrentNotation() { return notationInForce(); }
void UseNotation(NumberNotation notation) { notationInForce() = notation; }

std::string_view NotationName(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Scientific: return "Scientific";
        case NumberNotation::Engineering: return "Engineering";
        case NumberNotation::Standard: break;
    }
    return "Standard";
}

std::optional<NumberNotation> NotationNamed(std::string_view name) {
    for (const NumberNotation notation : kNotations)
        if (NotationName(notation) == name) return notation;
    return std::nullopt;
}

std::optional<std::string> WithExponent(double value, NumberNotation notation) {
    if (notation == NumberNotation::Standard || !std::isfinite(value) || !(value >= kFirstExponentAmount))
        return std::nullopt;
    // "d.dddddddddddddde+XX"
    std::array<char, 32> scientific{};
    const auto written = std::to_chars(scientific.data(), scientific.data() + scientific.size(), value,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    std::array<char, kShownDigits> digits{};
    digits[0] = scientific[0];
    // i + 1 steps over the decimal point at index 1.
    for (std::size_t i = 1; i < digits.size(); ++i) digits[i] = scientific[i + 1];
    const char* mark = scientific.data() + 2 + (kSignificantDigits - 1);
    int exponent = 0;
    // std::from_chars accepts no plus sign, so it has to be skipped.
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), written.ptr, exponent);

    // Engineering moves up to two more digits before the point: 12345678 has the digits 1234 and
    // exponent 7, so leading is 7 % 3 + 1 = 2 and the text is 12.34e6, where Scientific gives
    // 1.234e7.
    const int leading = notation == NumberNotation::Engineering ? exponent % 3 + 1 : 1;
    std::string text(digits.data(), static_cast<std::size_t>(leading));
    text += '.';
    text.append(digits.data() + leading, digits.data() + kShownDigits);
    text += 'e';
    text += std::to_string(exponent - (leading - 1));
    return text;
}

}  // namespace bakehouse
