#pragma once
// A readable, stable name for one case of a parameterised test: its number, then what it
// is about, with the characters a test name may not hold ("-" reads "minus", any other
// one becomes "_"). The number keeps two cases that show the same text apart.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace bakehouse::testing {

inline std::string CaseName(std::size_t index, std::string_view about) {
    std::string name = std::to_string(index) + "_";
    for (const char c : about) {
        if (c == '-')
            name += "minus";
        else
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

}  // namespace bakehouse::testing
