#pragma once
// The two free offers. The timed x2 bonus: while none runs the main screen offers it, and
// a press draws one of four kinds that runs for 15 minutes of wall-clock time, kept in
// the record so that it survives a restart. The offline double: the offline dialog's
// "Double!" pays half of the offline credit it shows once more, once.

#include <string>
#include <string_view>

#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class GameScreenUI;

class AdManager : public engine::Component {
public:
    engine::Ref<engine::Button> OfflineDoubleButton;
    engine::Ref<engine::Text> OfflineDoubleText;
    double rewardedVideoOfflineRewardCookie = 0;       // the offline amounts captured at the press
    double rewardedVideoOfflineRewardCookieDough = 0;
    engine::Ref<GameScreenUI> gameScreenUI;
    std::string rewardedVideoOfflineId = "rewardedVideoOffline";
    std::string rewardedVideoPowerUpId = "rewardedVideoPowerUp";

    // Starts the wait for the game to start.
    void Start() override;

    // The press of an offer button, by the offer's key; any other key does nothing.
    void ShowAdOnClick(std::string_view placementId);
    // Adds half of the captured offline amounts.
    void RewardOfflineVideo();
    // Draws a kind and starts its countdown.
    void RewardPowerUpVideo();
    // The countdown of the bonus in the record; ends it when its time is up.
    engine::Routine StartPowerUpTimer();
    // Once the game has started: the offer refresh and the countdown.
    engine::Routine WaitForApplicationLoad();
    // A record put in force during play (an import, the cloud's longer game): its bonus
    // counts down and shows as one read at start-up does, in place of the one before.
    void TakeBonusIntoPlay();
    // A new offline credit in the same run (a game held in the background has returned):
    // the double is offered again, for what the dialog now shows.
    void OfferOfflineDouble();
    // Whether the dialog's double is still to take for the credit it shows.
    bool IsOfflineDoubleUntaken() const { return !isOfflineDoubleTaken_; }

private:
    // Every 5 s: the bonus offer while none runs, and the offline double while untaken.
    engine::Routine RefreshOffers();
    void ShowOfflineDoubleOffered();
    void ShowOfflineDoubleTaken();

    bool isOfflineDoubleTaken_ = false;
    engine::RoutineId countdown_ = 0;
};

}  // namespace bakehouse
