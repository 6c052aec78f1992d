#pragma once
// What "back" closes: exactly the topmost open screen or dialog, the way its own close
// button does, whatever lies under it. The screens that can be open are listed with their
// canvases; the one drawn on top (the highest canvas order, a later root on a tie) closes.
// On the main screen it does nothing.

#include <functional>
#include <vector>

#include "engine/back_event.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class BackNavigation : public engine::Component, public engine::BackListener {
public:
    struct Closable {
        engine::Ref<engine::Canvas> canvas;  // where it is drawn: its order says what lies on top
        std::function<bool()> isOpen;        // open to the player: not merely playing a close clip
        std::function<void()> close;         // what its own close button does
    };
    std::vector<Closable> closables;

    void OnBack() override;
};

}  // namespace bakehouse
