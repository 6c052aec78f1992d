#include "state/player_properties.hpp"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bakehouse::PlayerProperties {
namespace {

constexpr int kSignificantDigits = 15;

// The integer part of `value` written with 15 significant digits and zeros after them,
// as the amount reads once reduced to the precision the display keeps.
std::string IntegerText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 40> scientific{};
    std::snprintf(scientific.data(), scientific.size(), "%.*e", kSignificantDigits - 1, std::fabs(value));
    // "d.dddddddddddddde+XX": the digits without the point, then the exponent.
    std::string digits{scientific[0]};
    digits.append(scientific.data() + 2, kSignificantDigits - 1);
    const int exponent = std::atoi(scientific.data() + kSignificantDigits + 2);

    std::string text = value < 0 ? "-" : "";
    if (exponent < 0) return text + "0";
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (integerDigits <= digits.size()) return text + digits.substr(0, integerDigits);
    return text + digits + std::string(integerDigits - digits.size(), '0');
}

struct Suffix {
    double threshold;
    const char* name;
    std::size_t droppedDigits;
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

std::string ParseDoubleToString(double value) {
    std::string integer = IntegerText(value);
    if (!(value < DBL_MAX)) return integer;
    for (const Suffix& suffix : kSuffixes) {
        if (value < suffix.threshold) continue;
        integer.resize(integer.size() - suffix.droppedDigits);
        integer.insert(integer.size() - 3, ".");
        return integer + suffix.name;
    }
    return integer;
}

}  // namespace bakehouse::PlayerProperties
