#pragma once
// The prestige screen. For now it offers what every yield reads: the permanent
// multiplier that prestige chips give.

namespace bakehouse {

class PrestigeScreenUI {
public:
    // 1 + prestigeChips / 5 / 100 of the current record: each chip adds 0.2 %.
    static double GetMultiplier();
};

}  // namespace bakehouse
