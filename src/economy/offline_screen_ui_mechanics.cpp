#include "economy/offline_screen_ui_mechanics.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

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

void OfflineScreenUIMechanics::UpdateCookieOffline() { CreditCookies(0, 0); }

void OfflineScreenUIMechanics::UpdateMoneyOffline() { CreditDough(0, 0); }

void OfflineScreenUIMechanics::AddOfflineToShown() {
    const SaveData& record = SaveData::current();
    const int shownSeconds = shownSeconds_;
    CreditCookies(record.LastOfflineCookie, shownSeconds);
    CreditDough(record.LastOfflineCookieDough, shownSeconds);
}

void OfflineScreenUIMechanics::CreditCookies(double shownBefore, int shownSecondsBefore) {
    const double gained = CookiesGained();
    const int period = PlayerProperties::GetOfflineTimeInSeconds();
    SaveData& record = SaveData::current();
    record.LastOfflineCookie = Saturated(shownBefore + gained);
    record.CookieCount = Saturated(record.CookieCount + gained);
    ShowPeriod(shownSecondsBefore, period);
    if (offlineScreenUI) offlineScreenUI->SetOfflineGained(record.LastOfflineCookie);
}

void OfflineScreenUIMechanics::CreditDough(double shownBefore, int shownSecondsBefore) {
    const double gained = DoughGained();
    const int period = PlayerProperties::GetOfflineTimeInSeconds();
    SaveData& record = SaveData::current();
    record.LastOfflineCookieDough = Saturated(shownBefore + gained);
    // Stamped after both periods are taken, so both credits measure the same time.
    record.LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds();
    record.CookieDoughCount = Saturated(record.CookieDoughCount + gained);
    ShowPeriod(shownSecondsBefore, period);
    if (offlineScreenUI) offlineScreenUI->SetOfflineMoneyGained(record.LastOfflineCookieDough);
}

void OfflineScreenUIMechanics::ShowPeriod(int shownSecondsBefore, int period) {
    // A clock set back and forth while the dialog is up can cover more than the clock's
    // range: the text stays at its largest number.
    shownSeconds_ = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{shownSecondsBefore} + period, std::numeric_limits<int>::max()));
    if (offlineScreenUI) offlineScreenUI->SetOfflineTimeText(shownSeconds_);
}

void OfflineScreenUIMechanics::UpdateOfflineWithoutDialog() {
    const double cookies = CookiesGained(), dough = DoughGained();
    SaveData& record = SaveData::current();
    record.LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds();
    record.CookieCount = Saturated(record.CookieCount + cookies);
    record.CookieDoughCount = Saturated(record.CookieDoughCount + dough);
}

}  // namespace bakehouse
