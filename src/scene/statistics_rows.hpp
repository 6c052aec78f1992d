#pragma once
// The row template of the statistics list, "Prefab/StatisticsPanel": a statistic's name
// and its lifetime value.

#include "engine/scene.hpp"

namespace bakehouse {

inline constexpr float kStatisticRowHeight = 60;

void RegisterStatisticRowTemplate(engine::Scene& scene);

}  // namespace bakehouse
