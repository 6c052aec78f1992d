/*
 * Writes the settings page's labels from the preferences in force and from whether an import is
 * waiting. It keeps no copy of either, so ShowSettings must run again after each change to them.
 * The mechanics call it for that, and toggling the page runs it through UpdateScreenUI.
 */
#include "screens/settings_screen_ui.hpp"

#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/player_properties.hpp"
#include "state/preferences.hpp"

namespace bakehouse {
namespace {

// An amount past the suffixes' reach shows what the notation does to large numbers.
constexpr double kExampleAmount = 1234567890123456789.0;

std::string OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

void SettingsScreenUI::ShowSettings() {
    const Preferences& chosen = CurrentPreferences();
    engine::SetText(NotationText, std::string(NotationName(chosen.notation)));
    engine::SetText(NotationExample, "For example " + PlayerProperties::ParseDoubleToString(kExampleAmount));
    engine::SetText(MotionText, OnOff(chosen.reduceMotion));
    engine::SetText(MusicText, OnOff(chosen.music));
    engine::SetText(EffectsText, OnOff(chosen.effects));
    const bool waiting = settingsScreenUIMechanics && settingsScreenUIMechanics->IsImportWaiting();
    engine::SetText(ImportText, waiting ? "Confirm import" : "Import save");
}

void SettingsScreenUI::ShowStatus(const std::string& line) { engine::SetText(StatusText, line); }

engine::Routine SettingsScreenUI::UpdateScreenUI() {
    // A waiting import is dropped only while the page is not being viewed, so one offered on an
    // open page survives this pass.
    if (settingsScreenUIMechanics && !isCanvasCurrentlyViewed) settingsScreenUIMechanics->ForgetWaitingImport();
    ShowSettings();
    co_return;
}

}  // namespace bakehouse
