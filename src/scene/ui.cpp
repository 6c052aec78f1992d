/*
 * Each builder adds a child or a root, sets its transform, attaches the widget component and
 * returns a reference to it, so the caller can go on adjusting it. Add and AddFill do the placing
 * for the others: Add pins an object of a given size to one anchor point, AddFill stretches it
 * over its parent. The scene tree holds the objects; callers keep only references.
 */
#include "scene/ui.hpp"

namespace bakehouse::ui {

engine::GameObject& Add(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                        engine::Vec2 anchor) {
    engine::GameObject& object = parent.AddChild(std::move(name));
    // With both anchors on the same point the object does not stretch with its parent, so
    // sizeDelta is its plain size.
    object.transform.anchorMin = object.transform.anchorMax = anchor;
    object.transform.localPosition = {position.x, position.y, 0};
    object.transform.sizeDelta = size;
    return object;
}

engine::GameObject& AddFill(engine::GameObject& parent, std::string name, float inset) {
    engine::GameObject& object = parent.AddChild(std::move(name));
    object.transform.Stretch(inset);
    return object;
}

engine::GameObject& FindOrAddRoot(engine::Scene& scene, const std::string& name) {
    // Looking first lets several screens ask for the same root without making duplicates.
    if (engine::GameObject* found = scene.Find(name)) return *found;
    return scene.AddRoot(name);
}

engine::GameObject& AddCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::GameObject& canvas = scene.AddRoot(std::move(name));
    canvas.transform.Stretch();
    canvas.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    return canvas;
}

engine::Image& AddImage(engine::GameObject& object, std::string sprite, engine::Color tint) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = tint;
    return image;
}

engine::Image& AddPanel(engine::GameObject& object, engine::Color color, float cornerRadius) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    // A panel takes pointer hits, which a button's face needs and which keeps presses on a window
    // from reaching what lies behind it. AddImage leaves this flag at its default.
    image.raycastTarget = true;
    return image;
}

engine::Text& AddText(engine::GameObject& parent, std::string name, std::string text, int fontSize,
                      engine::Vec2 position, engine::Vec2 size, engine::Color color, engine::TextAlign alignment,
                      engine::Vec2 anchor) {
    engine::GameObject& object = Add(parent, std::move(name), position, size, anchor);
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                          engine::Vec2 size, std::function<void()> onClick, engine::Color color,
                          engine::Vec2 anchor) {
    engine::GameObject& object = Add(parent, std::move(name), position, size, anchor);
    // The radius is half the height but at most 18: a height of 30 gives 15, a height of 56 gives
    // 18.
    AddPanel(object, color, size.y / 2 < 18 ? size.y / 2 : 18);
    auto& button = object.AddComponent<engine::Button>();
    // An empty function is not registered, since calling one would throw.
    if (onClick) button.AddListener(std::move(onClick));
    // Without a label there is no "Text" child, so ButtonLabel must not be used on such a button.
    if (!label.empty()) {
        engine::GameObject& text = AddFill(object, "Text", 4);
        auto& caption = text.AddComponent<engine::Text>();
        caption.text = std::move(label);
        // The font follows the button's height, cut to a whole number: 56 * 0.42 = 23.52 gives 23.
        caption.fontSize = static_cast<int>(size.y * 0.42f);
        caption.color = palette::White;
        caption.bold = true;
    }
    return button;
}

void UseTints(engine::Button& button, engine::Color color) {
    constexpr float PressedShade = 0.85f;
    // Call this after the button has its face: the colour AddPanel gave it is replaced by white so
    // that it does not mix with the tints.
    if (auto* face = button.gameObject().GetComponent<engine::Image>()) face->color = palette::White;
    button.normalColor = color;
    // Alpha is left out of the shading, so a pressed button stays as opaque as before.
    button.pressedColor = {color.r * PressedShade, color.g * PressedShade, color.b * PressedShade, color.a};
    button.disabledColor = palette::Greyed;
}

engine::Text& ButtonLabel(const engine::Button& button) {
    // Both lookups are used unchecked: the child must still be named "Text" and carry its text
    // component.
    return *button.gameObject().FindChild("Text")->GetComponent<engine::Text>();
}

engine::ScrollView& AddList(engine::GameObject& parent, std::string name, std::string contentName,
                            engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor) {
    engine::GameObject& viewport = Add(parent, std::move(name), position, size, anchor);
    engine::GameObject& content = AddFill(viewport, std::move(contentName));
    auto& list = viewport.AddComponent<engine::ScrollView>();
    list.content = &content;
    return list;
}

engine::Slider& AddSlider(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          engine::Vec2 anchor) {
    engine::GameObject& object = Add(parent, std::move(name), position, size, anchor);
    auto& slider = object.AddComponent<engine::Slider>();
    // Half the height gives the bar round ends.
    slider.cornerRadius = size.y / 2;
    return slider;
}

}  // namespace bakehouse::ui
