#pragma once
// The prestige screen: lifetime cookies turn into prestige chips, and every chip adds
// 0.2 % to every yield for good. Prestiging sets the chips to what the lifetime cookies
// are worth and starts the economy over; statistics, achievements and chips stay. The
// button asks once before it acts, keeping its state in its label.

#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class PrestigeScreenUI : public ScreenUI {
public:
    engine::Ref<engine::Button> Reset;  // the game reaches the button by name instead
    engine::Ref<engine::Text> Debug1;
    engine::Ref<engine::Text> Debug2;
    engine::Ref<engine::Text> Debug3;
    engine::Ref<engine::Text> CookiesMade;
    engine::Ref<engine::Text> CurrentChips;
    engine::Ref<engine::Text> ChipsAfter;
    engine::Ref<engine::Text> CurrentMultiplier;
    engine::Ref<engine::Text> NextMultiplier;

    // 1 + prestigeChips / 5 / 100 of the current record: each chip adds 0.2 %.
    static double GetMultiplier();

    // Resets the button's label, then shows the chips and multipliers every
    // screenRefreshRate while open; the button can be pressed only when prestiging now
    // would raise the rounded chip count.
    engine::Routine UpdateScreenUI() override;
    // First press asks "Are you sure?"; the second prestiges.
    void OnClick_Prestige();
    // Starts the economy over on the current record, keeping chips and statistics.
    void NewPrestige();
};

}  // namespace bakehouse
