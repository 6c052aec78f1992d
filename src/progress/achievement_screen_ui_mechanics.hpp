#pragma once
// The logic of the achievement screen: the claim of a tier, the refresh of the rows and
// the flag that lights the notification dots.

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

    // The lowest tier (0 to 4) not yet claimed, or -1 when all five are.
    int GetFirstUnclaimedAchievement(int AchievementElementId) const;
    static int GetFirstUnclaimedAchievementS(int AchievementElementId);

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
