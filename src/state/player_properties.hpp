#pragma once
// The one display form of every amount the game shows: cookies, dough, prices, rates.

#include <string>

namespace bakehouse::PlayerProperties {

// The integer part below one million; above, the amount in thousands, millions, ...
// truncated to three decimals with its suffix ("1.234M", "2.500T", "1.000Dec").
std::string ParseDoubleToString(double value);

}  // namespace bakehouse::PlayerProperties
