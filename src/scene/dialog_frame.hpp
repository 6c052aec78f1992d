#pragma once
// The frame of the menu's own screens and dialogs: a closed canvas with a dimmed backdrop
// that takes the taps meant for the screens below, and a centred paper card with a title
// band and a close button.

#include <functional>
#include <string>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace bakehouse::scene {

struct Dialog {
    engine::GameObject* canvas;
    engine::GameObject* window;  // named "Window", the object the menu's clips slide
    engine::Button* closeButton;
};

// Content of a window is placed from its top edge: y = 0 is the top, negative goes down.
inline constexpr float DIALOG_HEADER_HEIGHT = 84;

// `overMenu`: a screen of the menu's, which leaves the bottom bar free and sits above it.
Dialog AddDialog(engine::Scene& scene, std::string name, int sortOrder, const std::string& title, engine::Vec2 size,
                 std::function<void()> onClose, bool overMenu = false);

// A line of the window: `label` on the left, the returned value text on the right.
engine::Text& AddValueRow(engine::GameObject& window, const std::string& name, const std::string& label, float top);

// A wrapped paragraph across the window at `top`, `height` high.
engine::Text& AddParagraph(engine::GameObject& window, const std::string& name, const std::string& text, float top,
                           float height, int fontSize = 18);

// A wide button under the content, its label in the child "Text".
engine::Button& AddWideButton(engine::GameObject& window, const std::string& name, const std::string& label,
                              engine::Vec2 centreFromTop, float width, std::function<void()> onClick,
                              engine::Color color);

}  // namespace bakehouse::scene
