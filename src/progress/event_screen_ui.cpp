#include "progress/event_screen_ui.hpp"

#include "engine/platform.hpp"

namespace bakehouse {

// Defined here rather than inline so that any use links this file and its reset.
bool EventScreenUI::isDailyScreenNotifying = false;

namespace {
const bool registered = [] {
    engine::RegisterProcessReset([] { EventScreenUI::isDailyScreenNotifying = false; });
    return true;
}();
}  // namespace

}  // namespace bakehouse
