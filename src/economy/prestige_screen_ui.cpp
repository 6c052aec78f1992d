#include "economy/prestige_screen_ui.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "economy/store_element_controller.hpp"
#include "engine/scene.hpp"
#include "progress/event_element_controller.hpp"
#include "progress/scene_lookup.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

constexpr std::string_view ReadyLabel = "Prestige!";
constexpr std::string_view ConfirmLabel = "Are you sure?";
constexpr int CookiesMadeStatistic = 1;
// Lifetime cookies worth the first chip; four times as many are worth two.
constexpr double CookiesPerFirstChip = 111111111111.0;

double LifetimeCookies() {
    const StatisticElement* cookiesMade = ElementAt(SaveData::current().statisticElements, CookiesMadeStatistic);
    return cookiesMade ? cookiesMade->StatisticProgress : 0;
}

double ChipsAfterPrestige() { return std::pow(LifetimeCookies() / CookiesPerFirstChip, 0.5); }

// Prestiging is worth it when it raises the whole number of chips, halves going to the
// even number (the default rounding mode).
bool RaisesRoundedChips(double chipsAfter, double chipsHeld) {
    return chipsAfter > 0 && std::nearbyint(chipsAfter) > std::nearbyint(chipsHeld);
}

// A bonus in percent with its fraction, since a chip is worth 0.2 %: "0.2%", "12.75%";
// huge bonuses in the display form.
std::string PercentText(double percent) {
    if (!(std::fabs(percent) < 1e6)) return PlayerProperties::ParseDoubleToString(percent) + "%";
    std::array<char, 32> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent, std::chars_format::fixed, 2).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    return std::string(buffer.data(), end) + "%";
}

// What the note under the button says: why the button sleeps, or, while it waits for
// the confirmation, what goes and what comes.
void ShowNote(bool confirming, bool awake, double chipsAfter, double chipsHeld) {
    auto* note = FindComponentOn<engine::Text>("PrestigeNote");
    if (!note) return;
    if (!awake) {
        note->text = "The button wakes up once prestige would give you more chips.";
    } else if (!confirming) {
        note->text = "Prestige now for " + PlayerProperties::ParseDoubleToString(chipsAfter) + " chips in all.";
    } else {
        note->text = "You win " + PlayerProperties::ParseDoubleToString(chipsAfter - chipsHeld) +
                     " chips, a baking bonus of " + PercentText(chipsAfter / 5) +
                     " for good. Your cookies, dough, level, bakers, upgrades, mixers and shares start over.";
    }
}

}  // namespace

double PrestigeScreenUI::GetMultiplier() { return 1 + SaveData::current().prestigeChips / 5 / 100; }

engine::Routine PrestigeScreenUI::UpdateScreenUI() {
    // Reopening forgets a confirmation left pending when the screen closed.
    if (auto* label = FindComponentOn<engine::Text>("PrestigeButtonText")) label->text = ReadyLabel;
    while (isCanvasCurrentlyViewed) {
        const double chipsHeld = SaveData::current().prestigeChips;
        const double chipsAfter = ChipsAfterPrestige();
        engine::SetText(CookiesMade, PlayerProperties::ParseDoubleToString(LifetimeCookies()));
        engine::SetText(CurrentChips, PlayerProperties::ParseDoubleToString(chipsHeld));
        engine::SetText(ChipsAfter, PlayerProperties::ParseDoubleToString(chipsAfter));
        engine::SetText(CurrentMultiplier, PercentText(chipsHeld / 5));
        engine::SetText(NextMultiplier, PercentText(chipsAfter / 5));
        const bool awake = RaisesRoundedChips(chipsAfter, chipsHeld);
        if (auto* button = FindComponentOn<engine::Button>("PrestigeButton")) button->interactable = awake;
        const auto* label = FindComponentOn<engine::Text>("PrestigeButtonText");
        ShowNote(label && label->text == ConfirmLabel, awake, chipsAfter, chipsHeld);
        co_await engine::Wait{screenRefreshRate};
    }
}

void PrestigeScreenUI::OnClick_Prestige() {
    auto* label = FindComponentOn<engine::Text>("PrestigeButtonText");
    if (!label) return;
    if (label->text == ReadyLabel) {
        label->text = ConfirmLabel;
        ShowNote(true, true, ChipsAfterPrestige(), SaveData::current().prestigeChips);
    } else if (label->text == ConfirmLabel) {
        label->text = ReadyLabel;
        SaveData::current().prestigeChips = ChipsAfterPrestige();
        NewPrestige();
    }
}

void PrestigeScreenUI::NewPrestige() {
    SaveData& record = SaveData::current();
    record.CookieCount = 0;
    record.CookieDoughCount = 0;
    record.CookiePerSecond = 0;
    record.CookieDoughPerSecond = 0;
    record.Level = 1;
    record.LevelExp = 0;
    record.StockPrice = 5;
    record.CookieSpent = 0;
    record.CookieSpentInCookieMarket = 0;
    record.NumberOfShare = 0;
    record.ShopMultiplier = "x1";
    record.shopElements = ShopElementController::InitializeDefaultArrayStatic();
    record.upgradeElements = UpgradeElementController::InitializeDefaultArrayStatic();
    record.managerElements = ManagerElementController::InitializeDefaultArrayStatic();
    // The next start measures its offline time from the prestige at the latest.
    record.LastSavedTime = PlayerProperties::GetCurrentTimeInSeconds();
    EventElementController::AssignThreeRandomEventsStatic();
}

}  // namespace bakehouse
