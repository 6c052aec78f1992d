#pragma once
// SDL mouse and touch events as the scene's pointers: the mouse is one pointer, every
// finger of a touch is a pointer of its own, and positions become screen points
// (logical pixels from the lower-left corner). Hit testing stays with PointerInput.

#include <cstdint>
#include <map>
#include <utility>

#include "engine/sdl/viewport.hpp"

union SDL_Event;

namespace engine {
class PointerInput;
}

namespace engine::sdl {

class PointerEvents {
public:
    // Passes a mouse, touch or pointer-related window event on; other events are ignored.
    void Feed(const SDL_Event& event, const Viewport& viewport, PointerInput& input);
    // The game lost the pointers (it went to the background): each held one is let go
    // without a click.
    void CancelAll(PointerInput& input);

private:
    int PointerOf(std::int64_t touch, std::int64_t finger);

    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    bool mouseHeld_ = false;
};

}  // namespace engine::sdl
