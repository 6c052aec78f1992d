/*
 * Translates SDL events into calls on a PointerInput, with positions converted through the
 * viewport. Feed is the entry point for each event, and a small table gives every finger that is
 * down a pointer number from its first contact until it lifts or is cancelled. That table and the
 * mouse's held flag are the only state kept between events. CancelAll empties both, so what still
 * arrives from a cancelled finger is dropped until it touches down again.
 */
#include "engine/sdl/pointer_events.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/input.hpp"

namespace engine::sdl {
namespace {

Vec2 FingerPoint(const SDL_TouchFingerEvent& finger, const Viewport& viewport) {
    // Touch positions come normalised to the window.
    return viewport.WindowToScreen({finger.x * viewport.window.x, finger.y * viewport.window.y});
}

Vec2 MousePoint(int x, int y, const Viewport& viewport) {
    return viewport.WindowToScreen({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

int PointerEvents::PointerOf(std::int64_t touch, std::int64_t finger) {
    const auto key = std::pair{touch, finger};
    if (const auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    // Platforms number fingers freely (some with addresses); the scene gets the lowest
    // free small number instead.
    int pointer = 0;
    // Counts up past the numbers in use: with 0 and 2 held, 0 is taken and 1 is free, so the new
    // finger becomes 1.
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [pointer](const auto& held) { return held.second == pointer; }))
        ++pointer;
    fingers_[key] = pointer;
    return pointer;
}

void PointerEvents::Feed(const SDL_Event& event, const Viewport& viewport, PointerInput& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; they are taken as fingers instead.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            mouseHeld_ = true;
            input.Down(PointerInput::Mouse, MousePoint(event.button.x, event.button.y, viewport));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            mouseHeld_ = false;
            input.Up(PointerInput::Mouse, MousePoint(event.button.x, event.button.y, viewport));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.Move(PointerInput::Mouse, MousePoint(event.motion.x, event.motion.y, viewport));
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL counts turns away from the player as positive; those move toward the start.
            const float away =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
            // The sign turns here: one notch away gives preciseY 1 and passes -1; on a flipped
            // wheel the same notch reads -1, is negated to 1 and also passes -1.
            input.Wheel(MousePoint(event.wheel.mouseX, event.wheel.mouseY, viewport), -away);
            return;
        }
        case SDL_FINGERDOWN:
            input.Down(PointerOf(event.tfinger.touchId, event.tfinger.fingerId), FingerPoint(event.tfinger, viewport));
            return;
        case SDL_FINGERMOTION:
            // PointerOf would enter an unknown finger in the table, so motion without a known
            // touch has to stop before it.
            if (!fingers_.contains({event.tfinger.touchId, event.tfinger.fingerId})) return;
            input.Move(PointerOf(event.tfinger.touchId, event.tfinger.fingerId), FingerPoint(event.tfinger, viewport));
            return;
        case SDL_FINGERUP: {
            const auto it = fingers_.find({event.tfinger.touchId, event.tfinger.fingerId});
            if (it == fingers_.end()) return;
            const int pointer = it->second;
            // The number is read before the entry goes, since erasing invalidates the iterator;
            // from here on the next finger down may get it.
            fingers_.erase(it);
            input.Up(pointer, FingerPoint(event.tfinger, viewport));
            return;
        }
        case SDL_WINDOWEVENT:
            // A mouse with its left button held stays active outside the window, so a drag can go
            // on; without a button, leaving cancels it.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && !mouseHeld_) input.Cancel(PointerInput::Mouse);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll(input);
            return;
        default: return;
    }
}

void PointerEvents::CancelAll(PointerInput& input) {
    // Pointers are cancelled while their numbers are still in the table; clearing it first would
    // leave nothing to cancel.
    for (const auto& [finger, pointer] : fingers_) input.Cancel(pointer);
    fingers_.clear();
    if (mouseHeld_) input.Cancel(PointerInput::Mouse);
    mouseHeld_ = false;
}

}  // namespace engine::sdl
