/*
 * Writes the settings page's labels from the preferences in force, from what is heard and from
 * whether an import is waiting. It keeps no copy of these values, so whoever changes one has to
 * call ShowSettings afterwards. The status line is written separately and survives such a refresh.
 */
#include "screens/settings_screen_ui.hpp"

#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/player_properties.hpp"
#include "state/preferences.hpp"

namespace bakehouse {
namespace {

// A large amount whose exponent is no multiple of three, so that every notation writes
// it its own way: 12.345Qi, 1.234e19, 12.34e18.
constexpr double kExampleAmount = 12345678901234567890.0;

}  // namespace

void SettingsScreenUI::ShowSwitch(const engine::Ref<engine::Text>& label, bool on) {
    engine::SetText(label, on ? "\u2713 On" : "\u2715 Off");
    if (!label) return;
    label->color = on ? OnInk : OffInk;
    // The label sits on the button as its child, so the colours go to the parent object; a label
    // without a parent button just gets its text and ink.
    const engine::GameObject* face = label->gameObject().parent();
    if (auto* button = face ? face->GetComponent<engine::Button>() : nullptr) {
        // The face is drawn white, tinted by the button's colour for its state.
        if (auto* image = face->GetComponent<engine::Image>()) image->color = engine::Color{1, 1, 1, 1};
        const engine::Color colour = on ? OnColor : OffColor;
        constexpr float PressedShade = 0.85f;
        button->normalColor = colour;
        button->pressedColor = {colour.r * PressedShade, colour.g * PressedShade, colour.b * PressedShade, colour.a};
    }
}

void SettingsScreenUI::ShowSettings() {
    const Preferences& chosen = CurrentPreferences();
    engine::SetText(NotationText, std::string(NotationName(chosen.notation)));
    engine::SetText(NotationExample, "For example " + PlayerProperties::ParseDoubleToString(kExampleAmount));
    ShowSwitch(MotionText, chosen.reduceMotion);
    ShowSwitch(MusicText, MenuScreenUIMechanics::IsMusicHeard());
    ShowSwitch(EffectsText, MenuScreenUIMechanics::IsEffectsHeard());
    const bool waiting = settingsScreenUIMechanics && settingsScreenUIMechanics->IsImportWaiting();
    engine::SetText(ImportText, waiting ? "Confirm import" : "Import save");
}

void SettingsScreenUI::ShowStatus(const std::string& line) { engine::SetText(StatusText, line); }

engine::Routine SettingsScreenUI::UpdateScreenUI() {
    // Forgetting depends on the page not being viewed, so a pass that runs while it is open leaves
    // a waiting import alone. The routine makes one pass and ends; later changes reach the labels
    // through the mechanics.
    if (settingsScreenUIMechanics && !isCanvasCurrentlyViewed) settingsScreenUIMechanics->ForgetWaitingImport();
    ShowSettings();
    co_return;
}

}  // namespace bakehouse
