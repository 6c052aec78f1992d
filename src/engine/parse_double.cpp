/*
 * Converts a whole text to a double through one of two standard routines, picked when the code is
 * built, and hands over the result only once the stop position and the range have been checked.
 */
#include "engine/parse_double.hpp"

#include <charconv>
#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace engine {

bool ParseDouble(std::string_view text, double& value) {
#if defined(__cpp_lib_to_chars)
    const char* end = text.data() + text.size();
    double parsed = 0;
    const auto [stop, failure] = std::from_chars(text.data(), end, parsed);
    if (failure != std::errc{} || stop != end) return false;
    value = parsed;
    return true;
#else
    // strtod also takes leading blanks, a '+' and hexadecimal, which from_chars does not.
    if (text.empty() || text.find_first_of(" \t\n\v\f\r+xX") != std::string_view::npos) return false;
    // strtod reads up to a terminating zero, which a string_view need not have.
    const std::string copy(text);
    char* stop = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || errno == ERANGE) return false;
    value = parsed;
    return true;
#endif
}

}  // namespace engine
