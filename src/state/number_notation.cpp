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
// Seven digits and more: an amount of a million or more written whole.
constexpr std::size_t kFirstWholeDigits = 7;

struct Suffix {
    std::string_view text;
    int exponent;
};
// Longest first, so that "Dec" is not read as a shorter suffix.
constexpr Suffix kSuffixes[] = {{"Dec", 33}, {"Qa", 15}, {"Qi", 18}, {"Sx", 21}, {"Sp", 24}, {"Oc", 27},
                                {"No", 30},  {"M", 6},   {"B", 9},   {"T", 12}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The scientific form of the amount whose significant digits are `digits` and whose first
// digit stands for 10^exponent, truncated to the digits the exponent forms show.
std::string Scientific(std::string_view digits, int exponent) {
    std::string text(1, digits[0]);
    text += '.';
    for (std::size_t i = 1; i < static_cast<std::size_t>(kShownDigits); ++i) text += i < digits.size() ? digits[i] : '0';
    return text + "e" + std::to_string(exponent);
}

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

std::string WithExponents(const std::string& text) {
    std::string written;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            written += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        // An amount stands alone or after its sign, "+", "(" or the market's "C": not the
        // decimals or the exponent of another, nor the digits of a name or a date in a path.
        const auto opens = [&text](std::size_t at) {
            if (at == 0) return true;
            const char c = text[at - 1];
            return c == ' ' || c == '\n' || c == '(' || c == '+';
        };
        const char before = i == 0 ? ' ' : text[i - 1];
        const bool starts = opens(i) || before == 'C' || (before == '-' && opens(i - 1));
        if (!starts) {
            written.append(text, i, end - i);
            i = end;
            continue;
        }
        const std::string_view whole(text.data() + i, end - i);
        std::optional<std::string> shorter;
        if (end + 4 < text.size() && text[end] == '.' && IsDigit(text[end + 1]) && IsDigit(text[end + 2]) &&
            IsDigit(text[end + 3])) {
            const std::string_view after(text.data() + end + 4, text.size() - end - 4);
            for (const Suffix& suffix : kSuffixes) {
                if (!after.starts_with(suffix.text)) continue;
                const std::string digits = std::string(whole) + text.substr(end + 1, 3);
                shorter = Scientific(digits, static_cast<int>(whole.size()) - 1 + suffix.exponent);
                end += 4 + suffix.text.size();
                break;
            }
        } else if (whole.size() >= kFirstWholeDigits &&
                   (end == text.size() || !(IsDigit(text[end]) || IsLetter(text[end]) || text[end] == '.' ||
                                            text[end] == '-' || text[end] == '/'))) {
            shorter = Scientific(whole, static_cast<int>(whole.size()) - 1);
        }
        written += shorter ? *shorter : std::string(whole);
        i = end;
    }
    return written;
}

}  // namespace bakehouse
