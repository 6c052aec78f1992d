#pragma once
// The view of one daily objective row: the texts, the progress bar and the claim button
// that the row template wires up.

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class EventElementItemController : public engine::Component {
public:
    int Id = 0;
    engine::Ref<engine::Text> EventName;
    engine::Ref<engine::Text> EventDescription;
    engine::Ref<engine::Text> EventProgressText;
    engine::Ref<engine::Text> EventButtonText;
    engine::Ref<engine::Slider> EventProgress;
    engine::Ref<engine::Button> GetButton;
};

}  // namespace bakehouse
