#pragma once
// Fixed texts of the offline screen, the main screen's rates and the cookie market. Each
// is a composite format whose "{0}" takes the one argument.

#include <initializer_list>
#include <string>
#include <string_view>

namespace bakehouse::PlayerMessage {

inline constexpr std::string_view OFFLINE_TIME_MESSAGE = "You were offline for {0} seconds and gained : ";
inline constexpr std::string_view OFFLINE_GAINED_MESSAGE = "+{0}\n(50%)";
inline constexpr std::string_view OFFLINE_MONEY_GAINED_MESSAGE = "+{0}\n(50%)";
inline constexpr std::string_view GAME_CPS_MESSAGE = "({0}/s)";
inline constexpr std::string_view GAME_CDPS_MESSAGE = "({0}/s)";
inline constexpr std::string_view CM_STOCK_PRICE_MESSAGE = "C{0}";
inline constexpr std::string_view CM_TOTAL_VALUE_MESSAGE = "C{0}";
inline constexpr std::string_view CM_SHARE_OWNED_MESSAGE = "{0}";

// Fills a composite format: "{i}" becomes the i-th argument. A placeholder without an
// argument, and any other brace, is kept as written.
std::string Format(std::string_view format, std::initializer_list<std::string_view> arguments);

}  // namespace bakehouse::PlayerMessage
