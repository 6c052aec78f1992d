#pragma once
// Small builders for the scene's widgets, so every screen is laid out with the same
// palette, fonts and shapes. Positions and sizes are logical pixels, y up; an anchor is
// the point of the parent (0..1 on each axis) that the position counts from.

#include <functional>
#include <string>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace bakehouse::ui {

namespace palette {
inline constexpr engine::Color Cream = engine::Color::Hex(0xfff4e0);
inline constexpr engine::Color Paper = engine::Color::Hex(0xfffaf0);
inline constexpr engine::Color Chocolate = engine::Color::Hex(0x4a2c17);
inline constexpr engine::Color Crust = engine::Color::Hex(0x8a5a2b);
inline constexpr engine::Color Dough = engine::Color::Hex(0xe8892a);
inline constexpr engine::Color Greyed = engine::Color::Hex(0xc9b49a);
inline constexpr engine::Color White = engine::Color::Hex(0xffffff);
}  // namespace palette

// An empty object placed in `parent`.
engine::GameObject& Add(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                        engine::Vec2 anchor = {0.5f, 0.5f});
// An object that fills `parent`, less `inset` on every side.
engine::GameObject& AddFill(engine::GameObject& parent, std::string name, float inset = 0);

// The object of that name, or a new root of that name when the scene has none yet.
engine::GameObject& FindOrAddRoot(engine::Scene& scene, const std::string& name);

// A root canvas that covers the screen.
engine::GameObject& AddCanvas(engine::Scene& scene, std::string name, int sortOrder);

engine::Image& AddImage(engine::GameObject& object, std::string sprite, engine::Color tint = palette::White);
engine::Image& AddPanel(engine::GameObject& object, engine::Color color, float cornerRadius = 14);

engine::Text& AddText(engine::GameObject& parent, std::string name, std::string text, int fontSize,
                      engine::Vec2 position, engine::Vec2 size, engine::Color color = palette::Chocolate,
                      engine::TextAlign alignment = engine::TextAlign::Center, engine::Vec2 anchor = {0.5f, 0.5f});

// A rounded button with a centred label in a child named "Text".
engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                          engine::Vec2 size, std::function<void()> onClick, engine::Color color = palette::Dough,
                          engine::Vec2 anchor = {0.5f, 0.5f});
// Paints a button by its tints over a white face: `color` while it can be pressed, a
// darker shade under the finger, and the palette's grey while it cannot, so a button
// that waits never reads as one that is ready.
void UseTints(engine::Button& button, engine::Color color);
// The label of a button that AddButton made with a label.
engine::Text& ButtonLabel(const engine::Button& button);

// A scrolling vertical list: `name` is the clipping viewport and its child "Content"
// (or `contentName`) holds the rows.
engine::ScrollView& AddList(engine::GameObject& parent, std::string name, std::string contentName,
                            engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});

engine::Slider& AddSlider(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          engine::Vec2 anchor = {0.5f, 0.5f});

}  // namespace bakehouse::ui
