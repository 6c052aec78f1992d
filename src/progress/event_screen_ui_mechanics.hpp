#pragma once
// The daily objectives' logic. For now it keeps the progress of the objectives of the
// day; their screen, draw and claim come with the daily events.

#include "engine/object.hpp"

namespace bakehouse {

class EventScreenUIMechanics : public engine::Component {
public:
    // Adds `value` to the progress of event `EventId` when it is one of the three assigned
    // for the day; does nothing while no event is assigned.
    static void UpdateEventById(int EventId, double value);
};

}  // namespace bakehouse
