#include "progress/event_screen_ui_mechanics.hpp"

#include <algorithm>

#include "state/save_data.hpp"

namespace bakehouse {

void EventScreenUIMechanics::UpdateEventById(int EventId, double value) {
    SaveData& record = SaveData::current();
    if (!record.eventsAssigned || std::ranges::find(*record.eventsAssigned, EventId) == record.eventsAssigned->end())
        return;
    if (!record.eventElements || EventId < 0 || static_cast<std::size_t>(EventId) >= record.eventElements->size())
        return;
    if (const EventElementPtr& event = (*record.eventElements)[static_cast<std::size_t>(EventId)])
        event->EventProgress += value;
}

}  // namespace bakehouse
