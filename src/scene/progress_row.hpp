#pragma once
// One row of the achievement and objective lists: a round badge, a title, a description,
// a progress bar with its figures, and the claim button.

#include <memory>
#include <string>

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

struct ProgressRow {
    std::unique_ptr<engine::GameObject> root;
    engine::Text* name;
    engine::Text* description;
    engine::Text* progressText;
    engine::Text* buttonText;
    engine::Slider* progress;
    engine::Button* button;
};

// `badge` is the sprite in the round badge; `rewardCaption`, when not empty, is written
// small above the claim button.
ProgressRow MakeProgressRow(const std::string& name, float height, const std::string& badge,
                            const std::string& rewardCaption);

}  // namespace bakehouse
