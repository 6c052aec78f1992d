#include "state/player_properties.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace bakehouse::PlayerProperties {
namespace {

constexpr int kSignificantDigits = 15;

struct Suffix {
    double threshold;
    const char* name;
    std::ptrdiff_t droppedDigits;
};

constexpr std::array<Suffix, 10> kSuffixes{{{1e33, "Dec", 30},
                                            {1e30, "No", 27},
                                            {1e27, "Oc", 24},
                                            {1e24, "Sp", 21},
                                            {1e21, "Sx", 18},
                                            {1e18, "Qi", 15},
                                            {1e15, "Qa", 12},
                                            {1e12, "T", 9},
                                            {1e9, "B", 6},
                                            {1e6, "M", 3}}};

}  // namespace

// The text is built in one buffer: the shop writes several amounts per row ten times a
// second. std::to_chars rounds to 15 digits exactly as printf does, at a fraction of its
// cost for large amounts.
std::string ParseDoubleToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // "d.dddddddddddddde+XX": 15 significant digits and the decimal exponent.
    std::array<char, 32> scientific{};
    const auto written = std::to_chars(scientific.data(), scientific.data() + scientific.size(), std::fabs(value),
                                       std::chars_format::scientific, kSignificantDigits - 1);
    const char* mark = std::find(scientific.data(), written.ptr, 'e');
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), written.ptr, exponent);

    // The integer part: the significant digits before the point, zeros after them.
    std::array<char, DBL_MAX_10_EXP + 8> text;  // written up to `end` below
    char* end = text.data();
    if (value < 0) *end++ = '-';
    if (exponent < 0) *end++ = '0';
    for (int digit = 0; digit <= exponent; ++digit)
        *end++ = digit >= kSignificantDigits ? '0' : scientific[static_cast<std::size_t>(digit == 0 ? 0 : digit + 1)];

    if (value < DBL_MAX) {
        for (const Suffix& suffix : kSuffixes) {
            if (value < suffix.threshold) continue;
            // Drop the digits below the suffix's unit and keep three of them as decimals.
            end -= suffix.droppedDigits;
            std::copy_backward(end - 3, end, end + 1);
            end[-3] = '.';
            ++end;
            for (const char* letter = suffix.name; *letter; ++letter) *end++ = *letter;
            break;
        }
    }
    return std::string(text.data(), end);
}

}  // namespace bakehouse::PlayerProperties
