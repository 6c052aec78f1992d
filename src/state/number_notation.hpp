#pragma once
// How large amounts are written: "Standard" suffixes (1.234M ... 1.234Dec, the game's own
// format), "Scientific" (1.234e15) or "Engineering" (12.34e15, the exponent a multiple of
// three). The player picks one on the settings page; it holds for the whole process.

#include <optional>
#include <string>
#include <string_view>

namespace bakehouse {

enum class NumberNotation { Standard, Scientific, Engineering };

inline constexpr NumberNotation kNotations[] = {NumberNotation::Standard, NumberNotation::Scientific,
                                                NumberNotation::Engineering};

// The notation in force; Standard until one is chosen.
NumberNotation CurrentNotation();
void UseNotation(NumberNotation notation);

// "Standard", "Scientific", "Engineering", and back; nothing for any other name.
std::string_view NotationName(NumberNotation notation);
std::optional<NumberNotation> NotationNamed(std::string_view name);

// The amount with an exponent: four significant digits, truncated as the suffixes are.
// Nothing for Standard and wherever the exponent forms agree with it: below one million
// (negative amounts included) and for what is not a finite number.
std::optional<std::string> WithExponent(double value, NumberNotation notation);

// The text with every amount of a million or more that the standard notation wrote (digits,
// three decimals and a suffix, or seven digits or more without one) in the scientific form
// of the same digits: "+1000...000.000Dec" reads "+1.000e300". What a box too narrow for the
// standard form shows, so that two amounts never read the same there.
std::string WithExponents(const std::string& text);

}  // namespace bakehouse
