/*
 * Lays out the shared dialog frame and the pieces that fill it. AddDialog makes the closed canvas,
 * backdrop, window and header, and callers then place rows, paragraphs and buttons in the returned
 * window. Positions count from the window's top edge with negative values going down, and widths
 * derive from the window's size, so that size must be set before content is added.
 */
#include "scene/dialog_frame.hpp"

#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"

namespace bakehouse::scene {
namespace {

using ui::palette::Chocolate;
using ui::palette::Crust;
using ui::palette::Paper;

constexpr engine::Vec2 Top{0.5f, 1};
constexpr engine::Color Band = engine::Color::Hex(0xf3e2c6);
constexpr float Margin = 28;

}  // namespace

Dialog AddDialog(engine::Scene& scene, std::string name, int sortOrder, const std::string& title, engine::Vec2 size,
                 std::function<void()> onClose, bool overMenu) {
    engine::GameObject& canvas = ui::AddCanvas(scene, std::move(name), sortOrder);
    canvas.GetComponent<engine::Canvas>()->enabled = false;
    ui::AddBackdrop(canvas, overMenu);

    // Raising the window by half the bar's height centres it in the space left above the bottom
    // bar.
    engine::GameObject& window = ui::Add(canvas, "Window", {0, overMenu ? ui::BOTTOM_BAR_HEIGHT / 2 : 0}, size);
    ui::AddPanel(window, Crust, 28);
    engine::GameObject& paper = ui::AddFill(window, "Paper", 4);
    ui::AddPanel(paper, Paper, 24).raycastTarget = false;
    engine::GameObject& band = ui::Add(window, "Header", {0, -DIALOG_HEADER_HEIGHT / 2 - 4},
                                       {size.x - 8, DIALOG_HEADER_HEIGHT}, Top);
    ui::AddPanel(band, Band, 24).raycastTarget = false;
    // The title leaves 66 free on each side of the band, exactly where the close button begins:
    // its centre is 40 from the edge and half its width is 26.
    ui::AddText(band, "Title", title, 32, {0, 2}, {size.x - 140, 48}, Chocolate).bold = true;
    engine::Button& close = ui::AddButton(band, "CloseButton", "X", {-40, 0}, {52, 52}, std::move(onClose),
                                          ui::palette::Dough, {1, 0.5f});
    return {&canvas, &window, &close};
}

// `top` is the row's upper edge, and the row is 52 high. In a window 500 wide the row is 444,
// which leaves 404 for the texts: about 222 for the label and 182 for the value.
engine::Text& AddValueRow(engine::GameObject& window, const std::string& name, const std::string& label, float top) {
    const float width = window.transform.sizeDelta.x - 2 * Margin;
    engine::GameObject& row = ui::Add(window, name + "Row", {0, top - 26}, {width, 52}, Top);
    ui::AddPanel(row, Band, 14).raycastTarget = false;
    // The label and the value share the row without overlapping, 8 apart.
    const float inner = width - 2 * 16 - 8;
    // With the pivot on its left edge the label starts 16 inside the row. Around a centred pivot,
    // a label 222 wide would start at 16 - 111 = -95, outside it.
    ui::AddText(row, name + "Label", label, 20, {16, 0}, {inner * 0.55f, 40}, Crust, engine::TextAlign::Left, {0, 0.5f})
        .gameObject()
        .transform.pivot = {0, 0.5f};
    engine::Text& value = ui::AddText(row, name, "", 24, {-16, 0}, {inner * 0.45f, 40}, Chocolate,
                                      engine::TextAlign::Right, {1, 0.5f});
    value.gameObject().transform.pivot = {1, 0.5f};
    value.bold = true;
    return value;
}

// The height is fixed by the caller and doesn't follow the text, so longer wording needs a larger
// `height` and lower content beneath.
engine::Text& AddParagraph(engine::GameObject& window, const std::string& name, const std::string& text, float top,
                           float height, int fontSize) {
    const float width = window.transform.sizeDelta.x - 2 * Margin;
    engine::Text& paragraph =
        ui::AddText(window, name, text, fontSize, {0, top - height / 2}, {width, height}, Chocolate,
                    engine::TextAlign::Center, Top);
    paragraph.wrap = true;
    return paragraph;
}

// Unlike `top` in the helpers above, the position is the button's centre; with a height of 64 it
// reaches 32 above and below.
engine::Button& AddWideButton(engine::GameObject& window, const std::string& name, const std::string& label,
                              engine::Vec2 centreFromTop, float width, std::function<void()> onClick,
                              engine::Color color) {
    engine::Button& button = ui::AddButton(window, name, label, centreFromTop, {width, 64}, std::move(onClick),
                                           ui::palette::White, Top);
    ui::UseTints(button, color);
    return button;
}

}  // namespace bakehouse::scene
