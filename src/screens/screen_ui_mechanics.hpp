#pragma once
// Base of the logic behind a secondary screen: a timed routine of its own that the
// screen starts, and two hooks that scene buttons may call.

#include "engine/object.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class ScreenUIMechanics : public engine::Component {
public:
    engine::Ref<ScreenUI> screenUI;  // the screen this logic belongs to

    // Starts the routine of PerformMechanics().
    void StartMechanics();
    // The logic's timed routine; the base waits once and ends.
    virtual engine::Routine PerformMechanics();
    // Hooks for scene buttons; the base does nothing.
    virtual void OnClick_Get() {}
    virtual void UpdateMechanics() {}
};

}  // namespace bakehouse
