#pragma once
// What the settings page does. Choices are put in force at once and written to
// settings.ini. An export saves the game, then puts it as a save text on the clipboard and
// in "exports/bakehouse-YYYYMMDD-HHMMSS.txt" (offered as a download where the player cannot
// reach the data folder). An import reads a save text from the clipboard, or a save text
// or save file dropped on the window (or, where there is a file picker and the clipboard
// holds no save, picked), shows what it holds and waits for a second press, as prestige does; the confirmed import keeps the game it
// replaces among the kept games ("saves/replaced"), takes the new record into play as a
// load does, and saves it at once. A text or file that does not hold a game changes
// nothing. "Kept games" offers the games kept when something replaced them, newest first,
// one more at each press, for the same import.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/desktop.hpp"
#include "engine/object.hpp"
#include "state/preferences.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"

namespace bakehouse {

class ApplicationStart;
class MenuScreenUIMechanics;
class SettingsScreenUI;

class SettingsScreenUIMechanics : public engine::Component {
public:
    engine::Ref<SettingsScreenUI> settingsScreenUI;
    engine::Ref<MenuScreenUIMechanics> menuScreenUIMechanics;  // applies the sound switches
    engine::Ref<ApplicationStart> applicationStart;            // takes an imported record into play

    // Reads settings.ini and puts it in force, and starts listening for drops.
    void Awake() override;
    void OnDestroy() override;

    void OnClick_Notation();  // Standard -> Scientific -> Engineering -> Standard
    void OnClick_ReduceMotion();
    void OnClick_Music();
    void OnClick_Effects();
    void OnClick_Export();
    // First press reads the clipboard (a browser answers in a later frame); with an import
    // waiting, confirms it.
    void OnClick_Import();
    // Offers the next kept game, newest first, as an import waiting for its confirmation.
    void OnClick_KeptGames();
    // A file or text dropped on the window: read, shown on the opened page, waiting.
    void OnDrop(const engine::Desktop::Drop& drop);

    bool IsImportWaiting() const { return waiting_ != nullptr; }
    void ForgetWaitingImport();

private:
    void ShowExport(const std::string& kept, bool copied);  // kept: where the file went, empty if nowhere
    void OfferClipboard(const std::optional<std::string>& text);
    void Offer(SaveReading reading, const std::string& what = "It");
    void ConfirmImport();
    void Change(void (*change)(Preferences&));
    // Turns the music's or the effects' switch to what the player does not hear now.
    void SwitchSound(bool music);
    void Show(const std::string& status);

    std::shared_ptr<SaveData> waiting_;
    std::size_t nextKept_ = 0;  // which kept game the next press offers
};

}  // namespace bakehouse
