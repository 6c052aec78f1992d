#include "economy/offline_screen_ui_mechanics.hpp"

#include "economy/offline_screen_ui.hpp"
#include "state/playable_ranges.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {
// Producers keep baking at the production factor 2, and the time away pays 75 % of it.
constexpr double ProductionFactor = 2;
constexpr double OfflineFactor = 0.75;

// Years away at the largest rate credit the largest amount, not an infinity.
double CookiesGained() { return Saturated(ProductionFactor * PlayerProperties::GetOfflineCookies() * OfflineFactor); }
double DoughGained() { return Saturated(ProductionFactor * PlayerProperties::GetOfflineCookieDough() * OfflineFactor); }

}  // namespace

void OfflineScreenUIMechanics::UpdateCookieOffline() {
    const double gained = CookiesGained();
    const int period = PlayerProperties::GetOfflineTimeInSeconds();
    SaveData& record = SaveData::current();
    record.LastOfflineCookie = gained;
    record.CookieCount = Saturated(record.CookieCount + gained);
    if (offlineScreenUI) {
        offlineScreenUI->SetOfflineTimeText(period);
        offlineScreenUI->SetOfflineGained(gained);
    }
}

void OfflineScreenUIMechanics::UpdateMoneyOffline() {
    const double gained = DoughGained();
    const int period = PlayerProperties::GetOfflineTimeInSeconds();
    SaveData& record = SaveData::current();
    record.LastOfflineCookieDough = gained;
    // Stamped after both periods are taken, so both credits measure the same time.
    record.LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds();
    record.CookieDoughCount = Saturated(record.CookieDoughCount + gained);
    if (offlineScreenUI) {
        offlineScreenUI->SetOfflineTimeText(period);
        offlineScreenUI->SetOfflineMoneyGained(gained);
    }
}

void OfflineScreenUIMechanics::UpdateOfflineWithoutDialog() {
    const double cookies = CookiesGained(), dough = DoughGained();
    SaveData& record = SaveData::current();
    record.LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds();
    record.CookieCount = Saturated(record.CookieCount + cookies);
    record.CookieDoughCount = Saturated(record.CookieDoughCount + dough);
}

}  // namespace bakehouse
