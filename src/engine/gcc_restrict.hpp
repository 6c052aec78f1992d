#pragma once
// GCC 12 at -O3 reports overlapping copies inside libstdc++'s `"text" + std::string` (the
// memcpy of basic_string::insert) that cannot happen. Put around such a statement, these
// silence that one warning there, with GCC only; a new warning anywhere else still shows.

#if defined(__GNUC__) && !defined(__clang__)
#define BAKEHOUSE_STRING_PREFIX_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define BAKEHOUSE_STRING_PREFIX_END _Pragma("GCC diagnostic pop")
#else
#define BAKEHOUSE_STRING_PREFIX_BEGIN
#define BAKEHOUSE_STRING_PREFIX_END
#endif
