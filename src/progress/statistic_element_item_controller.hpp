#pragma once
// One row of the statistics list; the row template sets its widget references.

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class StatisticElementItemController : public engine::Component {
public:
    int Id = 0;
    engine::Ref<engine::Text> StatisticName;
    engine::Ref<engine::Text> StatisticProgressText;
};

}  // namespace bakehouse
