/*
 * Builds the settings dialog and joins three parts: the widgets, the SettingsScreenUI that holds
 * references to the texts, and the SettingsScreenUIMechanics that receives the clicks. Both
 * components sit on the dialog's canvas and point at each other. Rows are stacked downwards from
 * the title band by one running `top`, so a change of height early on moves everything after it.
 */
#include <utility>

#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/settings_screen_ui.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"

namespace bakehouse::scene {
namespace {

constexpr engine::Vec2 WindowSize{500, 800};
constexpr float Margin = 28;
constexpr float RowHeight = 60;
constexpr float RowGap = 12;
constexpr engine::Vec2 Top{0.5f, 1};

// A line of the page: what it sets on the left, a button showing the choice on the right.
engine::Text& AddChoiceRow(engine::GameObject& window, const std::string& name, const std::string& label, float top,
                           std::function<void()> onClick) {
    const float width = WindowSize.x - 2 * Margin;
    engine::GameObject& row = ui::Add(window, name + "Row", {0, top - RowHeight / 2}, {width, RowHeight}, Top);
    ui::AddPanel(row, ui::palette::Cream, 14).raycastTarget = false;
    // The pivot on the left edge makes x = 16 the start of the label instead of its centre. In a
    // row 444 wide the label covers 16 to 238, and the button starts at 246.
    ui::AddText(row, name + "Label", label, 21, {16, 0}, {width * 0.5f, 40}, ui::palette::Crust,
                engine::TextAlign::Left, {0, 0.5f})
        .gameObject()
        .transform.pivot = {0, 0.5f};
    // Anchored to the row's right end: 95 is half the button's width, which leaves a margin of 8.
    engine::Button& button =
        ui::AddButton(row, name + "Button", "-", {-8 - 95, 0}, {190, 46}, std::move(onClick), ui::palette::Dough, {1, 0.5f});
    engine::Text& choice = ui::ButtonLabel(button);
    choice.bold = true;
    return choice;
}

}  // namespace

SettingsScreenUI& BuildSettingsCanvas(engine::Scene& scene) {
    // Shares the sign-in screen's order, 30: over the item screens at 20, under the offline dialog
    // at 40. No close action is passed, since the screen it would toggle does not exist yet; the
    // listener is added below.
    const Dialog dialog = AddDialog(scene, "SettingsCanvas", SIGN_IN_SORT_ORDER, "Settings", WindowSize, nullptr);
    engine::GameObject& window = *dialog.window;
    auto& screen = dialog.canvas->AddComponent<SettingsScreenUI>();
    auto* settings = &dialog.canvas->AddComponent<SettingsScreenUIMechanics>();
    ui::UseScreenCanvas(screen, *dialog.canvas);
    screen.settingsScreenUIMechanics = settings;
    settings->settingsScreenUI = &screen;
    // Both lookups run once, here, so the menu's mechanics and the start-up must already be in the
    // scene.
    settings->menuScreenUIMechanics = scene.FindObjectOfType<MenuScreenUIMechanics>();
    settings->applicationStart = scene.FindObjectOfType<ApplicationStart>();
    dialog.closeButton->AddListener([&screen] { screen.ToggleCanvas(); });
    screen.OnColor = ui::palette::Dough;
    screen.OnInk = ui::palette::Chocolate;
    screen.OffColor = ui::palette::Chocolate;
    screen.OffInk = ui::palette::Paper;

    float top = -DIALOG_HEADER_HEIGHT - 20;
    // Returns the current `top` and moves it down by 72, a row and its gap, so each row takes its
    // place in call order.
    const auto next = [&top] { return std::exchange(top, top - RowHeight - RowGap); };
    screen.NotationText = &AddChoiceRow(window, "Notation", "Numbers", next(), [settings] { settings->OnClick_Notation(); });
    // `top` has already moved past the gap of 12, so adding 4 puts the example 8 under the
    // notation row. The 30 taken off next makes room for it.
    screen.NotationExample = &AddParagraph(window, "NotationExample", "", top + 4, 26, 17);
    top -= 30;
    screen.MotionText =
        &AddChoiceRow(window, "Motion", "Reduce motion", next(), [settings] { settings->OnClick_ReduceMotion(); });
    screen.MusicText = &AddChoiceRow(window, "Music", "Music", next(), [settings] { settings->OnClick_Music(); });
    screen.EffectsText =
        &AddChoiceRow(window, "Effects", "Sound effects", next(), [settings] { settings->OnClick_Effects(); });

    AddParagraph(window, "CarryHelp",
                 "Carry your bakery by hand: export it as a line of text and a file, and import it on another device "
                 "from the clipboard or from that file, dropped on the window or picked.",
                 top - 8, 84, 17);
    top -= 100;
    // Two buttons 220 wide at -115 and 115 leave 10 between them.
    AddWideButton(window, "ExportButton", "Export save", {-115, top - 32}, 220, [settings] { settings->OnClick_Export(); },
                  ui::palette::Dough);
    AddWideButton(window, "KeptGamesButton", "Kept games", {115, top - 32}, 220,
                  [settings] { settings->OnClick_KeptGames(); }, ui::palette::Crust);
    top -= 76;
    engine::Button& import = AddWideButton(window, "ImportButton", "Import save", {0, top - 32}, 300,
                                           [settings] { settings->OnClick_Import(); }, ui::palette::Crust);
    screen.ImportText = &ui::ButtonLabel(import);
    top -= 80;
    screen.StatusText = &AddParagraph(window, "SettingsStatus", "", top, 100, 17);
    // Comes last, once the texts, colours and links it may need are set.
    screen.ShowSettings();
    return screen;
}

}  // namespace bakehouse::scene
