#include "economy/ad_manager.hpp"

#include <cstdint>

#include "economy/power_up.hpp"
#include "engine/clock.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "screens/game_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

constexpr int PowerUpsUsed = 9;
constexpr std::string_view OfflineDoubleLabel = "Double!";
constexpr std::string_view OfflineDoubleTakenLabel = "Doubled!";

bool IsBonusKind(int kind) { return kind >= ProductionBonus && kind < NoBonus; }

}  // namespace

void AdManager::Start() { StartCoroutine(WaitForApplicationLoad()); }

void AdManager::ShowAdOnClick(std::string_view placementId) {
    if (placementId == rewardedVideoOfflineId) {
        // One double per offline credit: pressing again would pay the same time away
        // over and over.
        if (isOfflineDoubleTaken_) return;
        const SaveData& record = SaveData::current();
        rewardedVideoOfflineRewardCookie = record.LastOfflineCookie;
        rewardedVideoOfflineRewardCookieDough = record.LastOfflineCookieDough;
        RewardOfflineVideo();
        isOfflineDoubleTaken_ = true;
        ShowOfflineDoubleTaken();
    } else if (placementId == rewardedVideoPowerUpId) {
        // The offer is for a time without a bonus: a press while one runs replaces nothing.
        if (IsBonusKind(SaveData::current().PowerUp)) return;
        AchievementScreenUIMechanics::UpdateStatisticsById(PowerUpsUsed, 1, false);
        RewardPowerUpVideo();
    }
}

void AdManager::RewardOfflineVideo() {
    SaveData& record = SaveData::current();
    record.CookieCount += 0.5 * rewardedVideoOfflineRewardCookie;
    record.CookieDoughCount += 0.5 * rewardedVideoOfflineRewardCookieDough;
}

void AdManager::RewardPowerUpVideo() {
    const int kind = engine::Random::Range(ProductionBonus, NoBonus);
    SaveData& record = SaveData::current();
    record.PowerUpActivatedTime = PlayerProperties::GetCurrentTimeInSeconds();
    record.PowerUp = kind;
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(StartPowerUpTimer());
}

void AdManager::TakeBonusIntoPlay() {
    if (!ApplicationStart::isApplicationStarted) return;  // the start-up countdown is still to come
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(StartPowerUpTimer());
}

engine::Routine AdManager::StartPowerUpTimer() {
    if (gameScreenUI) gameScreenUI->DisableAdButton();
    const auto now = [] { return std::int64_t{PlayerProperties::GetCurrentTimeInSeconds()}; };
    SaveData& record = SaveData::current();
    // A kind that is none of the four (no bonus, or a damaged save), or an activation at
    // an untrusted time, has no time left. One ahead of the clock (set back since) counts
    // from now, so no bonus runs longer than its duration.
    const bool running = IsBonusKind(record.PowerUp) && PlayerProperties::IsTrustedTime(record.PowerUpActivatedTime);
    if (running && record.PowerUpActivatedTime > now()) record.PowerUpActivatedTime = static_cast<int>(now());
    const std::int64_t end = std::int64_t{record.PowerUpActivatedTime} + PowerUpDurationSeconds;
    std::int64_t left = running ? end - now() : 0;
    if (gameScreenUI) {
        gameScreenUI->UpdatePowerUp();
        // A bonus still running from before a restart shows with its countdown at once.
        if (left > 0) gameScreenUI->ShowAdBonusCanvas();
    }
    for (;;) {
        if (left <= 0) {
            SaveData::current().PowerUp = NoBonus;
            if (gameScreenUI) {
                gameScreenUI->EnableAdButton();
                gameScreenUI->HideAdBonusCanvas();
                gameScreenUI->ResetPowerUp();
            }
            co_return;
        }
        if (gameScreenUI) gameScreenUI->SetPowerUp();
        left = end - now();
        co_await engine::Wait{1};
    }
}

engine::Routine AdManager::WaitForApplicationLoad() {
    while (!ApplicationStart::isApplicationStarted) co_await engine::Wait{0.5};
    StartCoroutine(RefreshOffers());
    countdown_ = StartCoroutine(StartPowerUpTimer());
}

engine::Routine AdManager::RefreshOffers() {
    for (;;) {
        if (SaveData::current().PowerUp == NoBonus && gameScreenUI) gameScreenUI->ShowAdBonusCanvas();
        if (!isOfflineDoubleTaken_) ShowOfflineDoubleOffered();
        co_await engine::Wait{5};
    }
}

void AdManager::OfferOfflineDouble() {
    isOfflineDoubleTaken_ = false;
    ShowOfflineDoubleOffered();
}

void AdManager::ShowOfflineDoubleOffered() {
    if (OfflineDoubleButton) OfflineDoubleButton->interactable = true;
    if (OfflineDoubleText) OfflineDoubleText->text = OfflineDoubleLabel;
}

void AdManager::ShowOfflineDoubleTaken() {
    if (OfflineDoubleButton) OfflineDoubleButton->interactable = false;
    if (OfflineDoubleText) OfflineDoubleText->text = OfflineDoubleTakenLabel;
}

}  // namespace bakehouse
