#pragma once
// Layout helpers shared by the main screen and the shop: boxes measured as on the
// mock-ups (pixels from the parent's top-left corner, y down), framed cards, and the
// scene's named sound objects.

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse::ui {

struct Box {
    float x;
    float y;
    float width;
    float height;
};

// An empty object covering `box` of `parent`.
engine::GameObject& Place(engine::GameObject& parent, std::string name, Box box);
// A rounded card of `fill` with a `frame`-coloured border of `border` pixels.
engine::GameObject& AddCard(engine::GameObject& parent, std::string name, Box box, engine::Color fill,
                            engine::Color frame, float border = 3, float cornerRadius = 16);
// A text filling `box`.
engine::Text& AddLabel(engine::GameObject& parent, std::string name, std::string text, int fontSize, Box box,
                       engine::Color color, engine::TextAlign alignment = engine::TextAlign::Left, bool bold = false);
// A pressable button covering `box`, its label in a child "Text".
engine::Button& AddBoxButton(engine::GameObject& parent, std::string name, std::string label, Box box,
                             std::function<void()> onClick, engine::Color color);
// The audio source on the root object `name`, made with `clip` when the scene has none.
engine::AudioSource& SceneSound(engine::Scene& scene, std::string_view name, std::string clip);

// Height of the main screen's bottom bar, with the menu and shop buttons.
inline constexpr float BOTTOM_BAR_HEIGHT = 140;

// The dimmed backdrop of a screen laid over the main screen; it takes the taps meant for
// what lies beneath. The menu's own screens leave the bottom bar free, so that the menu
// and shop buttons still answer while they are open.
engine::GameObject& AddBackdrop(engine::GameObject& canvas, bool leaveBottomBarFree);

// Gives `screen` the canvas of `canvasObject` and the scene's window-opening sound.
void UseScreenCanvas(ScreenUI& screen, engine::GameObject& canvasObject);

}  // namespace bakehouse::ui
