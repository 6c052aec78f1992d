#pragma once
// The achievement screen's logic. Every statistic of the game changes through
// UpdateStatisticsById, which also announces an achievement tier the change has reached;
// the rows show each achievement's next tier, and a press claims it.

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/object.hpp"

namespace bakehouse {

class AchievementScreenUI;
class AchievementElementItemController;

class AchievementScreenUIMechanics : public engine::Component {
public:
    engine::Ref<AchievementScreenUI> achievementScreenUI;
    engine::Ref<engine::AudioSource> MenuSounds;  // played on every claim press

    // Adds `value` to statistic `StatisticId`, or replaces it when `setValue`; ignored
    // while the statistics table does not exist. Statistics 0 to 2 carry their
    // achievement's progress, and the first unclaimed tier they reach is announced once.
    static void UpdateStatisticsById(int StatisticId, double value, bool setValue);
    // The lowest tier (0 to 4) of the achievement that is not claimed, or -1.
    int GetFirstUnclaimedAchievement(int AchievementElementId) const;
    static int GetFirstUnclaimedAchievementS(int AchievementElementId);
    // Rewrites the progress text of every statistic row.
    void UpdateStatisticsDisplay();

    // The claim button of a row: credits the first unclaimed tier when it is reached.
    void GetAchievement(int AchievementElementId, AchievementElementItemController& achievementController);
    // Rewrites every row and raises the notification flag when a tier waits to be claimed.
    void UpdateAchievements();

private:
    void UpdateAchievementElement(const std::vector<AchievementElementItemController*>& achievementElementItem,
                                  int index, const std::string& buttonText, const std::string& achievementName,
                                  float progress, bool interactable);
};

}  // namespace bakehouse
