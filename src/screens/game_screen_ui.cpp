/*
 * Shows the save record on the main screen's widgets and passes button presses on to the component
 * that handles each. Start launches two independent routines: one polls until the application has
 * started and then hands over to the refresh loop, the other changes the tip line and never reads
 * the record. The refresh is more than display, because showing the level also runs the level-up
 * check, so levels rise through this loop. The bonus methods stand apart from the loop and read
 * only the bonus kind and its activation time.
 */
#include "screens/game_screen_ui.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "screens/game_screen_ui_mechanics.hpp"
#include "economy/power_up.hpp"
#include "engine/clock.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/event_screen_ui.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"
#include "state/application_start.hpp"
#include "services/play_services.hpp"
#include "state/player_message.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

constexpr std::array<std::string_view, 7> Tips{
    "It is recommended to login to save your progress!",
    "Visit the market for a simple and quick way to make cookies!",
    "You can use more than one finger to click the cookie!",
    "See what is new in this version on the Information page of the menu.",
    "Questions about the game? The Information page of the menu has help.",
    "Happy baking!",
    "Did you claim your login streak today?",
};

// The value is shortened to text first, so the message format receives a ready string rather than
// a number.
std::string Rate(std::string_view format, double value) {
    return PlayerMessage::Format(format, {PlayerProperties::ParseDoubleToString(value)});
}

// "07" for 7: at least two digits.
std::string TwoDigits(std::int64_t value) {
    // A 64-bit number needs at most 20 characters with its sign, so 24 hold it and the terminator.
    // Padding only widens: 7 gives "07" and 125 stays "125".
    std::array<char, 24> digits{};
    std::snprintf(digits.data(), digits.size(), "%02lld", static_cast<long long>(value));
    return digits.data();
}

std::string WholeNumber(double value) {
    std::array<char, 32> digits{};
    // The "%.0f" format rounds, so the fraction is cut off first: 7.9 shows as "7", not as a level
    // not yet reached.
    std::snprintf(digits.data(), digits.size(), "%.0f", std::trunc(value));
    return digits.data();
}

}  // namespace

void GameScreenUI::Start() {
    StartCoroutine(WaitForLoad());
    StartCoroutine(ScrollTips());
}

void GameScreenUI::BakeCookie() {
    if (gameScreenUIMechanics) gameScreenUIMechanics->MakeCookieOnClick();
}

void GameScreenUI::ToggleMainMenuCanvas() {
    if (menuScreenUI) menuScreenUI->ToggleMenuScreenCanvas(false);
}

void GameScreenUI::ToggleShopScreenCanvas() {
    if (shopScreenUI) shopScreenUI->ToggleShopScreenCanvas();
}

void GameScreenUI::logout() {
    if (PlayServices* services = PlayServices::Instance()) services->SignOut();
}

void GameScreenUI::SetCookieText(double value) {
    engine::SetText(CookieText, PlayerProperties::ParseDoubleToString(value));
}

void GameScreenUI::SetCookieDoughText(double value) {
    engine::SetText(CookieDoughText, PlayerProperties::ParseDoubleToString(value));
}

void GameScreenUI::SetCookiePerSecond(double value) {
    engine::SetText(CookiePerSecondText, Rate(PlayerMessage::GAME_CPS_MESSAGE, value));
}

void GameScreenUI::SetCookieDoughPerSecond(double value) {
    engine::SetText(CookieDoughPerSecondText, Rate(PlayerMessage::GAME_CDPS_MESSAGE, value));
}

// The check comes before the text, so a level gained in this call is shown at once. Calling this
// method can therefore change the record and start the star animation.
void GameScreenUI::SetLevelValue() {
    if (gameScreenUIMechanics) gameScreenUIMechanics->UpdateLevel();
    engine::SetText(LevelText, "Lv. " + WholeNumber(SaveData::current().Level));
}

void GameScreenUI::SetSliderValue(double value) {
    // The same threshold as the level-up check: at level 9 it is 1.1^10 x 100, about 259.4, so 130
    // experience fills about half of the bar. It has to change together with that check.
    const double needed = std::pow(1.1, SaveData::current().Level + 1) * 100;
    if (LevelUpSlider) LevelUpSlider->SetValue(static_cast<float>(value / needed));
}

void GameScreenUI::EnableNotification() {
    if (!Notifications.empty() && Notifications[0]) Notifications[0]->enabled = true;
}

void GameScreenUI::DisableNotification() {
    if (!Notifications.empty() && Notifications[0]) Notifications[0]->enabled = false;
}

void GameScreenUI::ShowAdBonusCanvas() {
    if (AdBonusButton) AdBonusButton->SetActive(true);
    if (AdTimer) AdTimer->enabled = true;
    if (AdBonusButtonImg) AdBonusButtonImg->enabled = true;
}

void GameScreenUI::HideAdBonusCanvas() {
    if (AdTimer) AdTimer->enabled = false;
    if (AdBonusButtonImg) AdBonusButtonImg->enabled = false;
    if (AdBonusButton) AdBonusButton->SetActive(false);
}

void GameScreenUI::DisableAdButton() {
    if (AdBonusButtonButton) AdBonusButtonButton->interactable = false;
}

void GameScreenUI::EnableAdButton() {
    if (AdBonusButtonButton) AdBonusButtonButton->interactable = true;
}

// The kind is the index into both the sprite names and the colours. Each list is checked on its
// own, so a short list leaves its half of the icon unchanged.
void GameScreenUI::UpdatePowerUp() {
    const int kind = SaveData::current().PowerUp;
    // A kind outside the table (a damaged save) keeps the icon as it is.
    if (kind < 0 || !AdTimedPowerUpImage) return;
    const auto index = static_cast<std::size_t>(kind);
    if (index < AdImage.size()) AdTimedPowerUpImage->sprite = AdImage[index];
    if (index < Colors.size()) AdTimedPowerUpImage->color = Colors[index];
}

void GameScreenUI::SetPowerUp() {
    const SaveData& record = SaveData::current();
    // In 64 bits, so a damaged activation time cannot overflow; the last pass of a
    // bonus may come just after its end, and shows 00:00 rather than a negative time.
    const std::int64_t left = std::max<std::int64_t>(
        0, std::int64_t{record.PowerUpActivatedTime} - PlayerProperties::GetCurrentTimeInSeconds() +
               PowerUpDurationSeconds);
    // With 125 seconds left this gives 2 minutes, and 125 - 120 leaves 5 seconds, shown as
    // "02:05".
    const std::int64_t minutes = left / 60;
    // What is doubled, over the countdown.
    static constexpr std::string_view kKinds[] = {"Production", "Dough", "Taps", "Experience"};
    const int kind = record.PowerUp;
    // A kind outside the four names gives an empty string, so the countdown then stands without
    // its first line.
    const std::string named =
        kind >= 0 && kind < static_cast<int>(std::size(kKinds)) ? std::string(kKinds[kind]) + "\n" : std::string();
    engine::SetText(AdTimer, named + "x2 Bonus: " + TwoDigits(minutes) + ":" + TwoDigits(left - 60 * minutes));
}

void GameScreenUI::ResetPowerUp() {
    if (AdTimedPowerUpImage) {
        if (AdImage.size() > NoBonus) AdTimedPowerUpImage->sprite = AdImage[NoBonus];
        if (Colors.size() > NoBonus) AdTimedPowerUpImage->color = Colors[NoBonus];
    }
    engine::SetText(AdTimer, "x2 Bonus Ready!");
}

// Looks once a second and ends after starting the refresh, so the first regular pass can come up
// to about a second after the game has started. Without this wait the loop would run the level
// check on a record that is not ready.
engine::Routine GameScreenUI::WaitForLoad() {
    for (;;) {
        if (ApplicationStart::isApplicationStarted) {
            StartCoroutine(UpdateDisplay());
            co_return;
        }
        co_await engine::Wait{1};
    }
}

void GameScreenUI::RefreshDisplay() {
    const SaveData& record = SaveData::current();
    SetCookieText(record.CookieCount);
    SetCookieDoughText(record.CookieDoughCount);
    SetCookiePerSecond(record.CookiePerSecond);
    SetCookieDoughPerSecond(record.CookieDoughPerSecond);
    // The bar is set before the level check. On the pass that raises the level it still shows the
    // old level's full bar, and the next pass shows the emptied one.
    SetSliderValue(record.LevelExp);
    SetLevelValue();
    // One dot serves both sources, so it goes out only when neither of them is notifying.
    if (AchievementScreenUI::isNotifying || EventScreenUI::isDailyScreenNotifying)
        EnableNotification();
    else
        DisableNotification();
}

engine::Routine GameScreenUI::UpdateDisplay() {
    for (;;) {
        RefreshDisplay();
        co_await engine::Wait{0.1};
    }
}

engine::Routine GameScreenUI::ScrollTips() {
    for (;;) {
        // The upper bound is exclusive, so the draw gives 0 to 6 for the seven tips. The same tip
        // can come up twice in a row.
        const int tip = engine::Random::Range(0, static_cast<int>(Tips.size()));
        engine::SetText(tipsText, std::string(Tips[static_cast<std::size_t>(tip)]));
        if (scrollAnimation) scrollAnimation->Play("ScrollableTips");
        co_await engine::Wait{10};
    }
}

}  // namespace bakehouse
