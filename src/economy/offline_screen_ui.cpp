#include "economy/offline_screen_ui.hpp"

#include <string>

#include "economy/offline_screen_ui_mechanics.hpp"
#include "state/player_message.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {
constexpr int OfflineTimeText = 0;
constexpr int OfflineGainedText = 1;
constexpr int OfflineMoneyGainedText = 2;
// The shortest return from a hold that opens the dialog.
constexpr int DialogAfterSeconds = 60;
}  // namespace

void OfflineScreenUI::ToggleOfflineCanvasFirstTime() {
    SaveData& record = SaveData::current();
    if (!record.IsNewUser) ToggleOfflineCanvas();
    record.IsNewUser = false;
}

void OfflineScreenUI::ToggleOfflineCanvas() {
    OpenDialog();
    if (offlineScreenUIMechanics) {
        offlineScreenUIMechanics->UpdateCookieOffline();
        offlineScreenUIMechanics->UpdateMoneyOffline();
    }
}

bool OfflineScreenUI::CreditReturnFromHold(bool doubleUntaken) {
    const int away = PlayerProperties::GetOfflineTimeInSeconds();
    // Back within the second of that save, or to a clock set back before it: nothing is owed.
    if (away <= 0) return false;
    if (away < DialogAfterSeconds) {
        if (offlineScreenUIMechanics) offlineScreenUIMechanics->UpdateOfflineWithoutDialog();
        return false;
    }
    // Shown on its own, the new credit would take the place of the one the dialog shows,
    // and of the double still owed for it.
    const bool joinsShownCredit = doubleUntaken && OfflineScreenCanvas && OfflineScreenCanvas->enabled;
    if (!joinsShownCredit) {
        ToggleOfflineCanvas();
        return true;
    }
    OpenDialog();
    if (offlineScreenUIMechanics) offlineScreenUIMechanics->AddOfflineToShown();
    return true;
}

void OfflineScreenUI::OpenDialog() {
    if (MenuSounds) MenuSounds->Play();
    if (OfflineScreenCanvas) OfflineScreenCanvas->enabled = true;
}

void OfflineScreenUI::CloseOfflineCanvas() {
    if (OfflineScreenCanvas) OfflineScreenCanvas->enabled = false;
}

void OfflineScreenUI::SetOfflineTimeText(int value) {
    SetTextValue(OfflineTimeText, PlayerMessage::OFFLINE_TIME_MESSAGE, std::to_string(value));
}

void OfflineScreenUI::SetOfflineGained(double value) {
    SetTextValue(OfflineGainedText, PlayerMessage::OFFLINE_GAINED_MESSAGE, PlayerProperties::ParseDoubleToString(value));
}

void OfflineScreenUI::SetOfflineMoneyGained(double value) {
    SetTextValue(OfflineMoneyGainedText, PlayerMessage::OFFLINE_MONEY_GAINED_MESSAGE,
                 PlayerProperties::ParseDoubleToString(value));
}

}  // namespace bakehouse
