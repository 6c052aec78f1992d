/*
 * Defines the three kinds of shop row and registers a factory for each under the template name of
 * its catalogue controller. One function lays out all three, so they share the same parts and
 * differ in icons, text width and whether the second gain line shows. Each row carries a
 * ShopElementItemController whose fields point at the widgets to be updated. Positions come from a
 * mock-up 508 wide and must be checked against the buy button, which covers 330 to 492.
 */
#include "scene/shop_rows.hpp"

#include <memory>
#include <string>

#include "economy/shop_element_item_controller.hpp"
#include "economy/store_element_controller.hpp"
#include "scene/ui.hpp"

namespace bakehouse {
namespace {

namespace palette = ui::palette;

constexpr engine::Color Track = engine::Color::Hex(0xf0dcc0);
constexpr engine::Color DoughText = engine::Color::Hex(0xb0611c);
constexpr float DesignWidth = 508;
constexpr float IconSize = 18;

// A box measured from the row's top-left corner, y down, as on the mock-up.
engine::GameObject& PlaceFromTopLeft(engine::GameObject& parent, std::string name, float x, float y, float width,
                                     float height) {
    // The track at (16, 66), 200 by 10, gets its centre at (116, -71).
    return ui::Add(parent, std::move(name), {x + width / 2, -(y + height / 2)}, {width, height}, {0, 1});
}

engine::Text& AddRowText(engine::GameObject& row, std::string name, std::string text, int fontSize, float x, float y,
                         float width, engine::Color color, bool bold = false) {
    // The box is 8 taller than the font size, so a text of size 15 takes 23. Moving to a larger
    // font therefore needs more room below.
    engine::GameObject& box = PlaceFromTopLeft(row, std::move(name), x, y, width, static_cast<float>(fontSize + 8));
    auto& label = box.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = engine::TextAlign::Left;
    label.bold = bold;
    return label;
}

engine::Image& AddIcon(engine::GameObject& row, std::string name, std::string sprite, float x, float y) {
    return ui::AddImage(PlaceFromTopLeft(row, std::move(name), x, y, IconSize, IconSize), std::move(sprite));
}

// Chooses the variant that BuildShopRow makes: a producer shows two gain lines and a dough icon on
// its price, an upgrade one wide per-tap line, a mixer one per-second line.
enum class RowKind { Producer, Upgrade, Mixer };

// One gain line: its currency icon, its per-second or per-tap icon, and the amount.
struct GainLine {
    // These pointers are borrowed; the widgets belong to the row's object tree.
    engine::Image* currency;
    engine::Image* method;
    engine::Text* text;
};

// From `x` on, the icons cover 0 to 18 and 20 to 38, and the text starts at 44. With `x` 16 and a
// width of 104 the text covers 60 to 164, just short of the second line at 166.
GainLine AddGainLine(engine::GameObject& row, const std::string& prefix, float x, float textWidth,
                     engine::Color color, const char* method) {
    constexpr float Top = 84;
    GainLine line{};
    line.currency = &AddIcon(row, prefix + "CurrencyImage", "icon_cookie", x, Top);
    line.method = &AddIcon(row, prefix + "MethodImage", method, x + IconSize + 2, Top);
    line.text = &AddRowText(row, prefix + "Text", "", 15, x + 2 * IconSize + 8, Top - 4, textWidth, color);
    return line;
}

// Makes a new, detached tree on each call and hands it to the caller. The pointers in `view` lead
// into that same tree, so they hold for as long as the row lives.
std::unique_ptr<engine::GameObject> BuildShopRow(RowKind kind) {
    auto row = std::make_unique<engine::GameObject>("ShopRow");
    row->transform.sizeDelta = {DesignWidth, kShopRowHeight};
    ui::AddPanel(*row, palette::Paper, 16);
    auto& view = row->AddComponent<ShopElementItemController>();

    // The name ends at 202 and the multiplier starts at 206, so a wider name box would run into
    // it.
    view.Name = &AddRowText(*row, "Name", "", 20, 16, 8, 186, palette::Chocolate, true);
    view.Multiplier = &AddRowText(*row, "Multiplier", "x2", 15, 206, 12, 44, palette::Crust);
    // The fixed words "Lv." and "next" have no field in the view, as they stay the same; the
    // numbers beside them do.
    AddRowText(*row, "LevelLabel", "Lv.", 15, 16, 38, 28, palette::Crust);
    view.Level = &AddRowText(*row, "Level", "0", 15, 44, 38, 66, palette::Crust);
    AddRowText(*row, "NextLevelLabel", "next", 15, 112, 38, 38, palette::Crust);
    view.NextLevel = &AddRowText(*row, "NextLevel", "25", 15, 150, 38, 66, palette::Crust);

    engine::GameObject& track = PlaceFromTopLeft(*row, "LevelTrack", 16, 66, 200, 10);
    ui::AddPanel(track, Track, 5).raycastTarget = false;
    engine::Image& fill = ui::AddPanel(ui::AddFill(track, "LevelSlider"), palette::Dough, 5);
    fill.raycastTarget = false;
    // The bar's length is this fraction of the track, so a new row starts empty.
    fill.fillAmount = 0;
    view.LevelSlider = &fill;

    // Upgrades are per tap and have one line as wide as their effect text; the other
    // catalogues show what a batch bakes (or mixes) per second and, for bakers, the dough
    // it consumes.
    const bool upgrade = kind == RowKind::Upgrade;
    // An upgrade's text may run to 60 + 250 = 310, across the place of the second line, which is
    // switched off for that kind.
    const GainLine top = AddGainLine(*row, "ProduceTop", 16, upgrade ? 250 : 104, palette::Chocolate,
                                     upgrade ? "per_tap" : "per_second");
    // The text ends at 210 + 106 = 316, 14 before the buy button.
    const GainLine bottom = AddGainLine(*row, "ProduceBottom", 166, 106, DoughText, "per_second");
    bottom.currency->sprite = "icon_dough";
    if (kind != RowKind::Producer) {
        // The second line is disabled rather than left out, so the view's pointers are set for
        // each kind of row.
        bottom.currency->enabled = false;
        bottom.method->enabled = false;
        bottom.text->enabled = false;
    }
    view.ProduceTopCurrencyImage = top.currency;
    view.ProduceTopMethodImage = top.method;
    view.ProduceTopText = top.text;
    view.ProduceBottomCurrencyImage = bottom.currency;
    view.ProduceBottomMethodImage = bottom.method;
    view.ProduceBottomText = bottom.text;

    // Orange while affordable, the palette's grey while not.
    engine::Button& buy = ui::AddButton(*row, "BuyButton", "", {-(16 + 81), 0}, {162, 68}, nullptr, palette::White,
                                        {1, 0.5f});
    ui::UseTints(buy, palette::Dough);
    engine::GameObject& button = buy.gameObject();
    // No press action is attached while building; the button is reached through this field.
    view.BuyButton = &buy;
    // The icon covers 10 to 34 of the button and the price 40 to 156, within its width of 162.
    view.BuyType = &ui::AddImage(ui::Add(button, "BuyType", {10 + 12, 0}, {24, 24}, {0, 0.5f}),
                                 kind == RowKind::Producer ? "icon_dough" : "icon_cookie");
    // Room for the longest price the display form writes below 10^36, "999.999Dec".
    view.Price = &ui::AddText(button, "Price", "", 17, {40 + 58, 0}, {116, 40}, palette::White, engine::TextAlign::Left,
                              {0, 0.5f});
    view.Price->bold = true;
    return row;
}

}  // namespace

// Registers factories, not finished rows, so nothing is built here. The names come from the
// controllers' own constants, which keeps both sides in step.
void RegisterShopRowTemplates(engine::Scene& scene) {
    scene.RegisterPrefab(std::string(ShopElementController::kRowTemplate), [] { return BuildShopRow(RowKind::Producer); });
    scene.RegisterPrefab(std::string(UpgradeElementController::kRowTemplate), [] { return BuildShopRow(RowKind::Upgrade); });
    scene.RegisterPrefab(std::string(ManagerElementController::kRowTemplate), [] { return BuildShopRow(RowKind::Mixer); });
}

}  // namespace bakehouse
