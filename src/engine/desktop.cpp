/*
 * Keeps the clipboard functions, the in-memory text and the single drop listener in one state
 * object, which a registered reset replaces with a blank one. Reading and writing text each check
 * for their own system function and fall back to the held text separately.
 */
#include "engine/desktop.hpp"

#include <utility>

#include "engine/platform.hpp"

namespace engine::Desktop {
namespace {

struct State {
    Clipboard clipboard;
    std::optional<std::string> heldText;  // the in-memory clipboard
    const void* dropOwner = nullptr;
    DropListener dropListener;
};

State& state() {
    static State desktop = [] {
        RegisterProcessReset([] { state() = State{}; });
        return State{};
    }();
    return desktop;
}

}  // namespace

void UseClipboard(Clipboard clipboard) { state().clipboard = std::move(clipboard); }

bool SetClipboardText(const std::string& text) {
    State& desktop = state();
    if (desktop.clipboard.setText) return desktop.clipboard.setText(text);
    desktop.heldText = text;
    return true;
}

std::optional<std::string> ClipboardText() {
    State& desktop = state();
    return desktop.clipboard.text ? desktop.clipboard.text() : desktop.heldText;
}

void ListenForDrops(const void* owner, DropListener listener) {
    state().dropOwner = owner;
    state().dropListener = std::move(listener);
}

void StopListeningForDrops(const void* owner) {
    // The owner is only compared by address. If A listens and then B, a late stop from A must not
    // remove B's listener.
    if (state().dropOwner != owner) return;
    state().dropOwner = nullptr;
    state().dropListener = nullptr;
}

void Dropped(const Drop& drop) {
    // A copy: the listener may stop listening while it runs.
    const DropListener listener = state().dropListener;
    if (listener) listener(drop);
}

}  // namespace engine::Desktop
