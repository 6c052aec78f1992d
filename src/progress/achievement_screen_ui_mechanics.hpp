#pragma once
// The achievement screen's logic. Every statistic of the game changes through
// UpdateStatisticsById, which also announces an achievement tier the change has reached.

#include "engine/object.hpp"

namespace bakehouse {

class AchievementScreenUIMechanics : public engine::Component {
public:
    // Adds `value` to statistic `StatisticId`, or replaces it when `setValue`; ignored
    // while the statistics table does not exist. Statistics 0 to 2 carry their
    // achievement's progress, and the first unclaimed tier they reach is announced once.
    static void UpdateStatisticsById(int StatisticId, double value, bool setValue);
    // The lowest tier (0 to 4) of the achievement that is not claimed, or -1.
    static int GetFirstUnclaimedAchievementS(int AchievementElementId);
    // Rewrites the progress text of every statistic row.
    void UpdateStatisticsDisplay();
};

}  // namespace bakehouse
