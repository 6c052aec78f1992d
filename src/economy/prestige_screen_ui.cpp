#include "economy/prestige_screen_ui.hpp"

#include "state/save_data.hpp"

namespace bakehouse {

double PrestigeScreenUI::GetMultiplier() { return 1 + SaveData::current().prestigeChips / 5 / 100; }

}  // namespace bakehouse
