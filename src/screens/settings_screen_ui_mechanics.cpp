/*
 * Carries out the settings page's buttons and the files or text dropped on the window. Preference
 * changes are put in force, saved and then shown. Saves from the clipboard, a drop or the kept
 * games all pass through Offer, which parks the record in `waiting_`; the game in play changes
 * only when a second press of the import button reaches ConfirmImport. Clipboard results arrive in
 * callbacks, so those paths report their outcome from there.
 */
#include "screens/settings_screen_ui_mechanics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/platform.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/settings_screen_ui.hpp"
#include "services/game_services_client.hpp"
#include "state/application_start.hpp"
#include "state/date_time.hpp"
#include "state/durable_file.hpp"
#include "state/kept_games.hpp"
#include "state/player_properties.hpp"
#include "state/save_codec.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotLoaded = "The bakery is still opening; try again in a moment.";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// "exports/bakehouse-20261224-183005.txt", by the device's clock.
fs::path ExportName() {
    const DateTime now = DateTime::Now();
    char name[48];
    // The zero-padded fields, largest unit first, make the names sort by time. Two exports within
    // the same second get the same name.
    std::snprintf(name, sizeof name, "bakehouse-%04d%02d%02d-%02d%02d%02d.txt", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return fs::path("exports") / name;
}

std::string PlayTime(double seconds) {
    // A negative, infinite or NaN time counts as 0 and gives "0m 00s". From one hour on the
    // seconds are dropped: 3725 gives "1h 02m", while 125 gives "2m 05s".
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::min(seconds, 1e15)) : 0;
    char text[48];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ldh %02ldm", whole / 3600, whole / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%ldm %02lds", whole / 60, whole % 60);
    return text;
}

// What a record holds, in the words of the main screen.
std::string Summary(const SaveData& record) {
    return "level " + PlayerProperties::ParseDoubleToString(record.Level) + ", " +
           PlayerProperties::ParseDoubleToString(record.CookieCount) + " cookies, " + PlayTime(record.playTimeLocal) +
           " of play";
}

}  // namespace

void SettingsScreenUIMechanics::Awake() {
    UsePreferences(PreferencesFile::Load());
    // The listener is registered under `this`, and OnDestroy ends it with the same key. The
    // callback tests its own reference before passing the drop on.
    engine::Desktop::ListenForDrops(this, [self = engine::Ref<SettingsScreenUIMechanics>(this)](
                                              const engine::Desktop::Drop& drop) {
        if (self) self->OnDrop(drop);
    });
}

void SettingsScreenUIMechanics::OnDestroy() { engine::Desktop::StopListeningForDrops(this); }

// Edits a copy and puts it in force before the sound pass and the labels, since both read the
// current preferences. `change` is a plain function pointer, so the lambdas passed here cannot
// capture anything.
void SettingsScreenUIMechanics::Change(void (*change)(Preferences&)) {
    Preferences chosen = CurrentPreferences();
    change(chosen);
    UsePreferences(chosen);
    if (menuScreenUIMechanics) menuScreenUIMechanics->ApplySoundSwitches();
    // The choice holds for this run even when the file cannot be written; the log says why.
    PreferencesFile::Save(chosen);
    if (settingsScreenUI) settingsScreenUI->ShowSettings();
}

void SettingsScreenUIMechanics::SwitchSound(bool music) {
    if (!menuScreenUIMechanics) return;
    // What is heard gets inverted, not the stored choice: at the mute level with the music choice
    // on, the switch shows off, so a press asks for music on and SetHeard lifts the level.
    menuScreenUIMechanics->SetHeard(music, !(music ? MenuScreenUIMechanics::IsMusicHeard()
                                                   : MenuScreenUIMechanics::IsEffectsHeard()));
    if (settingsScreenUI) settingsScreenUI->ShowSettings();
}

void SettingsScreenUIMechanics::OnClick_Notation() {
    Change([](Preferences& chosen) {
        chosen.notation = chosen.notation == NumberNotation::Standard     ? NumberNotation::Scientific
                          : chosen.notation == NumberNotation::Scientific ? NumberNotation::Engineering
                                                                          : NumberNotation::Standard;
    });
}

void SettingsScreenUIMechanics::OnClick_ReduceMotion() {
    Change([](Preferences& chosen) { chosen.reduceMotion = !chosen.reduceMotion; });
}
void SettingsScreenUIMechanics::OnClick_Music() { SwitchSound(true); }
void SettingsScreenUIMechanics::OnClick_Effects() { SwitchSound(false);
}

void SettingsScreenUIMechanics::OnClick_Export() {
    ForgetWaitingImport();
    if (!ApplicationStart::isFileCompareReady) return Show(kNotLoaded);
    // Saving comes before encoding, so anything the save puts into the current record is in the
    // exported text as well.
    ApplicationStart::SaveNow();
    const std::string text = EncodeSaveText(EncodeSaveData(SaveData::current()));
    const fs::path name = engine::DataFolder::Path() / ExportName();
    std::string error;
    const bool written = ReplaceFileDurably(name, Bytes(text + "\n"), &error);
    if (!written) engine::Log::Error("The export could not be written: " + error);
    // Where the player cannot reach the data folder (a browser's storage), the file is
    // handed over as a download.
    const std::string kept = written && engine::Desktop::OfferFile(name)
                                 ? "offered as the download " + name.filename().string()
                                 : "kept as " + name.string();
    // The status waits for the clipboard's answer, so that one line can tell both outcomes. An
    // empty `kept` stands for a file that was not written, whatever the text built above says.
    engine::Desktop::CopyToClipboard(text, [self = engine::Ref<SettingsScreenUIMechanics>(this), written,
                                            kept](bool copied) {
        if (!copied) engine::Log::Warning("The clipboard did not take the export.");
        if (self) self->ShowExport(written ? kept : "", copied);
    });
}

void SettingsScreenUIMechanics::ShowExport(const std::string& kept, bool copied) {
    if (!kept.empty() && copied) return Show("Copied to the clipboard and " + kept + ".");
    if (!kept.empty()) return Show("The export is " + kept + "; the clipboard did not take it.");
    if (copied) return Show("Copied to the clipboard; no file could be written (see the log).");
    Show("The export failed: no clipboard and no file (see the log).");
}

void SettingsScreenUIMechanics::OnClick_Import() {
    // The same button asks and confirms: while a record waits, a press plays it instead of reading
    // the clipboard again.
    if (waiting_) return ConfirmImport();
    engine::Desktop::PasteFromClipboard(
        [self = engine::Ref<SettingsScreenUIMechanics>(this)](const std::optional<std::string>& text) {
            if (self) self->OfferClipboard(text);
        });
}

void SettingsScreenUIMechanics::OfferClipboard(const std::optional<std::string>& text) {
    SaveReading reading = ReadSaveText(text.value_or(""));
    // Where nothing can be dropped (a phone's browser), a file picker brings the save file.
    if (!reading.record && engine::Desktop::PickFile(kLongestSaveText))
        return Show("The clipboard holds no save text, so choose a save file.");
    Offer(std::move(reading));
}

void SettingsScreenUIMechanics::OnDrop(const engine::Desktop::Drop& drop) {
    // ToggleCanvas would close an open page, so it is called only when the page is not being
    // viewed.
    if (settingsScreenUI && !settingsScreenUI->isCanvasCurrentlyViewed) settingsScreenUI->ToggleCanvas();
    waiting_.reset();
    // Text takes precedence over a file when a drop carries both.
    if (drop.text) return Offer(ReadSaveText(*drop.text));
    if (!drop.file) return;
    const FileContent content = ReadWholeFile(*drop.file, kLongestSaveText);
    if (content.outcome != FileContent::Outcome::Read) {
        engine::Log::Warning("A dropped file cannot be read: " + content.error);
        return Show("That file cannot be read as a save.");
    }
    Offer(ReadSaveFileContent(content.bytes));
}

void SettingsScreenUIMechanics::OnClick_KeptGames() {
    waiting_.reset();
    const fs::path folders[] = {KeptGames::LocalFolder(), GameServices::Client().KeptGamesFolder()};
    // When both places are the same folder, only one is listed, so that no game turns up twice.
    const bool sameFolder = folders[0] == folders[1];
    const std::vector<fs::path> kept = KeptGames::List(std::span(folders, sameFolder ? 1 : 2));
    if (kept.empty()) return Show("No game has been replaced, so none is kept.");
    // Each press moves on to the next kept game and wraps round: with 3 games, a counter at 4
    // gives index 1, shown as "Kept game 2 of 3". The counter advances before the file is read, so
    // an unreadable game does not block the ones after it.
    const std::size_t index = nextKept_++ % kept.size();
    const std::string what = "Kept game " + std::to_string(index + 1) + " of " + std::to_string(kept.size()) + " (" +
                             kept[index].filename().string() + ")";
    const FileContent content = ReadWholeFile(kept[index], kLongestSaveText);
    if (content.outcome != FileContent::Outcome::Read) {
        engine::Log::Warning("A kept game cannot be read: " + content.error);
        return Show(what + " cannot be read.");
    }
    SaveReading reading = ReadSaveFileContent(content.bytes);
    if (!reading.record) return Show(what + " holds no game that can be played.");
    Offer(std::move(reading), what);
}

// A reading without a record leaves `waiting_` as it was, which is why the drop and kept-game
// paths clear it beforehand. The record is stored before Show runs, because Show also refreshes
// the import button's label.
void SettingsScreenUIMechanics::Offer(SaveReading reading, const std::string& what) {
    if (!reading.record) return Show(reading.problem);
    waiting_ = std::move(reading.record);
    engine::Log::Info("An import waits for its confirmation: " + Summary(*waiting_) + ".");
    Show(what + " holds " + Summary(*waiting_) + ". Press Confirm import to play it.");
}

void SettingsScreenUIMechanics::ConfirmImport() {
    // Taking the record out first ends the confirmation whatever follows: after a refusal or a
    // failure below, the save has to be offered again.
    std::shared_ptr<SaveData> imported = std::exchange(waiting_, nullptr);
    if (!ApplicationStart::isApplicationStarted || !applicationStart) return Show(kNotLoaded);
    // The game in play is kept before anything changes.
    const KeptGames::Kept kept = ApplicationStart::PutInPlay(imported, "imported");
    // Stopping here skips the save that would follow, and the player is told that nothing was
    // imported.
    if (!kept.ok()) return Show("Nothing was imported: your game could not be kept first (see the log).");
    ApplicationStart::SaveNow();
    KeptGames::TakeNotice();  // this page says it
    // Success with an empty path means there is no kept file to name, so the message speaks of
    // playing on from the previous game instead.
    const std::string previous = kept.path.empty()
                                     ? "It plays on from your previous game."
                                     : "Your previous game is kept as saves/replaced/" + kept.path.filename().string() + ".";
    engine::Log::Info("A save was imported. " + previous);
    Show("Imported " + Summary(*imported) + ". " + previous);
}

void SettingsScreenUIMechanics::ForgetWaitingImport() {
    waiting_.reset();
    if (settingsScreenUI) settingsScreenUI->ShowSettings();
}

// Refreshes the labels along with the status, so callers that have just changed `waiting_` need no
// ShowSettings call of their own. Without a screen nothing is shown.
void SettingsScreenUIMechanics::Show(const std::string& status) {
    if (!settingsScreenUI) return;
    settingsScreenUI->ShowSettings();
    settingsScreenUI->ShowStatus(status);
}

}  // namespace bakehouse
