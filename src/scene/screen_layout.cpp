/*
 * Turns mock-up boxes into engine placement and gathers the pieces that several canvases share:
 * cards, labels, buttons, the backdrop and named sounds. Cards and labels go through one
 * conversion, from a top-left corner with y down to a centre with y up.
 */
#include "scene/screen_layout.hpp"

#include "scene/ui.hpp"

namespace bakehouse::ui {

engine::GameObject& Place(engine::GameObject& parent, std::string name, Box box) {
    // A box {16, 64, 400, 48} gets its centre at (216, -88) from the parent's top-left corner.
    return Add(parent, std::move(name), {box.x + box.width / 2, -(box.y + box.height / 2)}, {box.width, box.height},
               {0, 1});
}

engine::GameObject& AddCard(engine::GameObject& parent, std::string name, Box box, engine::Color fill,
                            engine::Color frame, float border, float cornerRadius) {
    engine::GameObject& card = Place(parent, std::move(name), box);
    AddPanel(card, frame, cornerRadius);
    // The border is the part of the frame panel left showing around the fill. Taking `border` off
    // the radius keeps both curves parallel (16 and 3 give 13), so `border` must not exceed
    // `cornerRadius`.
    AddPanel(AddFill(card, "Fill", border), fill, cornerRadius - border);
    return card;
}

engine::Text& AddLabel(engine::GameObject& parent, std::string name, std::string text, int fontSize, Box box,
                       engine::Color color, engine::TextAlign alignment, bool bold) {
    auto& label = Place(parent, std::move(name), box).AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.bold = bold;
    return label;
}

engine::Button& AddBoxButton(engine::GameObject& parent, std::string name, std::string label, Box box,
                             std::function<void()> onClick, engine::Color color) {
    return AddButton(parent, std::move(name), std::move(label), {box.x + box.width / 2, -(box.y + box.height / 2)},
                     {box.width, box.height}, std::move(onClick), color, {0, 1});
}

engine::GameObject& AddBackdrop(engine::GameObject& canvas, bool leaveBottomBarFree) {
    engine::GameObject& backdrop = AddFill(canvas, "Backdrop");
    if (leaveBottomBarFree) {
        // Shrinking alone would take 70 off each end. Moving up by half the bar's height puts the
        // whole gap of 140 at the bottom.
        backdrop.transform.sizeDelta.y = -BOTTOM_BAR_HEIGHT;
        backdrop.transform.localPosition.y = BOTTOM_BAR_HEIGHT / 2;
    }
    AddPanel(backdrop, engine::Color::Hex(0x2b1709, 0.55f), 0);
    return backdrop;
}

void UseScreenCanvas(ScreenUI& screen, engine::GameObject& canvasObject) {
    screen.screenCanvas = canvasObject.GetComponent<engine::Canvas>();
    screen.soundOnOpen = &SceneSound(*canvasObject.scene(), "OpenWindow", "open");
}

engine::AudioSource& SceneSound(engine::Scene& scene, std::string_view name, std::string clip) {
    engine::GameObject* holder = scene.Find(name);
    if (!holder) holder = &scene.AddRoot(std::string(name));
    // The first call for a name decides the clip; later calls share that source and their `clip`
    // is ignored.
    if (auto* existing = holder->GetComponent<engine::AudioSource>()) return *existing;
    auto& source = holder->AddComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    return source;
}

}  // namespace bakehouse::ui
