#pragma once
// Reads a decimal number that fills the whole text ("12.5", "-3e-4"), as std::from_chars
// does. Where the standard library has no floating-point std::from_chars (emscripten's
// libc++), strtod reads it in the "C" locale, refusing what from_chars would refuse.

#include <string_view>

namespace engine {

// False, with `value` unchanged, unless all of `text` is one number in range.
bool ParseDouble(std::string_view text, double& value);

}  // namespace engine
