#pragma once
// The view of one achievement row: the texts, the progress bar and the claim button that
// the row template wires up.

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class AchievementElementItemController : public engine::Component {
public:
    int Id = 0;
    engine::Ref<engine::Text> AchievementName;
    engine::Ref<engine::Text> AchievementDescription;
    engine::Ref<engine::Text> AchievementProgressText;
    engine::Ref<engine::Text> AchievementButtonText;
    engine::Ref<engine::Slider> AchievementProgress;
    engine::Ref<engine::Button> GetButton;
};

}  // namespace bakehouse
