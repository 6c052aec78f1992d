#pragma once
// The one display form of every amount the game shows: cookies, dough, prices, rates.

#include <string>

namespace bakehouse {

class PlayerProperties {
public:
    // The integer part below one million; above, the amount in thousands, millions, ...
    // truncated to three decimals with its suffix ("1.234M", "2.500T", "1.000Dec").
    static std::string ParseDoubleToString(double Value);
};

}  // namespace bakehouse
