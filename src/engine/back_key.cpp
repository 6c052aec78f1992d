/*
 * Keeps one process-wide handler in a function-local static; its first use also registers a reset
 * callback that empties it, and Press calls whatever is set.
 */
#include "engine/back_key.hpp"

#include "engine/platform.hpp"

namespace engine::BackKey {
namespace {

std::function<void()>& handler() {
    static std::function<void()> onPress = [] {
        RegisterProcessReset([] { handler() = nullptr; });
        return std::function<void()>();
    }();
    return onPress;
}

}  // namespace

void OnPress(std::function<void()> onPress) { handler() = std::move(onPress); }

void Press() {
    if (const auto& onPress = handler()) onPress();
}

}  // namespace engine::BackKey
