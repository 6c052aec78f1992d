#pragma once
// The back key: Escape on a desktop, the back button of a phone. The back-end reports each
// press here; the scene content says what a press does (close the screen on top). With no
// handler set, a press does nothing.

#include <functional>

namespace engine::BackKey {

// Replaces what a press does; an empty function for nothing.
void OnPress(std::function<void()> handler);
// One press of the back key, from the back-end.
void Press();

}  // namespace engine::BackKey
