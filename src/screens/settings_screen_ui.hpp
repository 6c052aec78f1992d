#pragma once
// The settings page, opened from the information page: number notation, reduced motion,
// the music and effects switches, and carrying the save by hand (export to the clipboard
// and a file, import from the clipboard or a file dropped on the window). The view owns
// the labels; SettingsScreenUIMechanics makes the changes.

#include <string>

#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class SettingsScreenUIMechanics;

class SettingsScreenUI : public ScreenUI {
public:
    engine::Ref<engine::Text> NotationText;     // the notation button's label
    engine::Ref<engine::Text> NotationExample;  // a large amount in the chosen notation
    engine::Ref<engine::Text> MotionText;       // "On" / "Off"
    engine::Ref<engine::Text> MusicText;
    engine::Ref<engine::Text> EffectsText;
    engine::Ref<engine::Text> ImportText;       // the import button's label: asks, then confirms
    engine::Ref<engine::Text> StatusText;       // one line on what the last export or import did
    engine::Ref<SettingsScreenUIMechanics> settingsScreenUIMechanics;
    // A switch that is on is a filled pill of OnColor with a tick, one that is off a pill
    // of OffColor with a cross: told apart by shape and by a contrast of 3:1 or more.
    engine::Color OnColor{0.91f, 0.54f, 0.16f, 1};
    engine::Color OnInk{0.29f, 0.17f, 0.09f, 1};
    engine::Color OffColor{0.29f, 0.17f, 0.09f, 1};
    engine::Color OffInk{1, 0.98f, 0.94f, 1};

    // Writes every label from the choices in force and the mechanics' state.
    void ShowSettings();
    void ShowStatus(const std::string& line);

    // Each opening and closing forgets an import left waiting for its confirmation.
    engine::Routine UpdateScreenUI() override;

private:
    void ShowSwitch(const engine::Ref<engine::Text>& label, bool on);
};

}  // namespace bakehouse
