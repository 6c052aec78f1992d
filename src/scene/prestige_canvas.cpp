/*
 * Lays out the prestige dialog from top to bottom and stores its widgets in the PrestigeScreenUI
 * on the same canvas. The screen component is added before them, because the rows are written into
 * its fields and the button's handler calls it. The caller gets that screen back with the prestige
 * button still unpressable.
 */
#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"

namespace bakehouse::scene {

PrestigeScreenUI& BuildPrestigeCanvas(engine::Scene& scene, std::function<void()> onClose) {
    const Dialog dialog =
        AddDialog(scene, "PrestigeCanvas", ITEM_SCREEN_SORT_ORDER, "Prestige", {500, 700}, std::move(onClose),
                  true);
    engine::GameObject& window = *dialog.window;
    auto& screen = dialog.canvas->AddComponent<PrestigeScreenUI>();
    ui::UseScreenCanvas(screen, *dialog.canvas);

    AddParagraph(window, "PrestigeHelp",
                 "Start your bakery over for prestige chips. Every chip bakes 0.2 % more, for good; your "
                 "statistics and achievements stay.",
                 -DIALOG_HEADER_HEIGHT - 16, 84);
    // Counted down from the window's top edge. Five rows of 64 lower it by 320 before the button
    // and the note are placed.
    float top = -DIALOG_HEADER_HEIGHT - 116;
    for (auto [field, name, label] :
         {std::tuple{&PrestigeScreenUI::CookiesMade, "CookiesMade", "Cookies made"},
          std::tuple{&PrestigeScreenUI::CurrentChips, "CurrentChips", "Prestige chips"},
          std::tuple{&PrestigeScreenUI::ChipsAfter, "ChipsAfter", "Chips after prestige"},
          std::tuple{&PrestigeScreenUI::CurrentMultiplier, "CurrentMultiplier", "Baking bonus now"},
          std::tuple{&PrestigeScreenUI::NextMultiplier, "NextMultiplier", "Baking bonus after"}}) {
        // The pointer to member picks the screen field that belongs to this row, so another figure
        // needs only another tuple and 64 more pixels of window.
        screen.*field = &AddValueRow(window, name, label, top);
        top -= 64;
    }
    engine::Button& button = AddWideButton(window, "PrestigeButton", "Prestige!", {0, top - 52}, 300,
                                           [&screen] { screen.OnClick_Prestige(); }, ui::palette::Dough);
    // The screen finds the button and its label by these names.
    ui::ButtonLabel(button).gameObject().SetName("PrestigeButtonText");
    // `Reset` below is the screen's handle for waking it.
    button.interactable = false;
    screen.Reset = &button;
    AddParagraph(window, "PrestigeNote", "The button wakes up once prestige would give you more chips.",
                 top - 96, 64, 15);
    return screen;
}

}  // namespace bakehouse::scene
