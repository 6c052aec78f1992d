#pragma once
// Brings the game from a cold start to a playable screen and keeps the state saved.
//
// When the scene starts, five routines run side by side, in this order, and hand over
// only through the start-up flags: the player is signed in; the local save is read and,
// for a signed-in player, the cloud copy is read and the longer play wins; the game
// initialises and shows its screen; the first notification pass is made; and every 5 s
// the record is saved, locally and, while signed in, to the cloud.
//
// The start-up flags are process-wide: each starts false, is only ever set, and is polled
// by the routines that must wait for it.

#include <memory>
#include <string_view>

#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "state/kept_games.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

// When a local and a cloud record meet, the cloud one wins only when it has more play
// time; equal play goes to the local one. Both are taken as read from their files, since
// the record in force gains play time while it waits. No cloud record never wins.
bool CloudRecordWins(const SaveData& localAsRead, const SaveData* cloudAsRead);

class AchievementElementController;
class AchievementScreenUIMechanics;
class EventElementController;
class EventScreenUIMechanics;
class GameScreenUI;
class ManagerElementController;
class MenuScreenUIMechanics;
class OfflineScreenUI;
class ShopElementController;
class StatisticElementController;
class UpgradeElementController;

class ApplicationStart : public engine::Component {
public:
    // What the game initialises once the record in force is final.
    engine::Ref<OfflineScreenUI> offlineScreenUI;                            // offline earnings at start
    engine::Ref<ShopElementController> shopElementController;                // producers catalogue
    engine::Ref<UpgradeElementController> upgradeElementController;          // upgrades catalogue
    engine::Ref<ManagerElementController> managerElementController;          // mixers catalogue
    engine::Ref<StatisticElementController> statisticElementController;      // statistics table
    engine::Ref<AchievementElementController> achievementElementController;  // achievements table
    engine::Ref<EventElementController> eventElementController;              // daily objectives table
    engine::Ref<MenuScreenUIMechanics> menuScreenUIMechanics;                // saved sound level
    engine::Ref<AchievementScreenUIMechanics> achievementScreenUIMechanics;  // first achievements pass
    engine::Ref<EventScreenUIMechanics> eventScreenUIMechanics;              // first objectives and login pass
    engine::Ref<GameScreenUI> gameScreenUI;                                  // totals filled before it shows

    static bool isSignIn;
    static bool isLoadingSaveFile;
    static bool isCloudFileReady;
    static bool isFileCompareReady;
    static bool isApplicationInitializing;
    static bool isApplicationStarted;
    static bool isNotified;

    // Clears every flag (test fixtures, through engine::ResetProcessState).
    static void ResetFlags();

    // Saves at once, as an autosave pass does, once the record in force is final. Going to
    // the background and quitting call it through the pause and quit hooks. The cloud
    // commit it asks for answers at later frames. While signed in, nothing is committed
    // before the cloud copy has been read since the sign-in.
    static void SaveNow();
    // A sign-in has succeeded. During play the cloud copy is read first and the longer
    // play kept, as at start-up, so that a game saved from another device is not
    // overwritten unread.
    static void SignedIn();

    // A record put in force during play takes the default tables, as at start-up; the
    // rows built then show it from their next refresh.
    void TakeIntoPlay();
    // Puts `record` in play in place of the game in play, which is kept first (saves/replaced,
    // for the reason `why`); when it cannot be kept, nothing changes.
    static KeptGames::Kept PutInPlay(std::shared_ptr<SaveData> record, std::string_view why);

    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    // Back from a background that held the game (a browser's hidden page): the time away
    // since the save on the way there is paid as at a start, with the offline dialog and
    // its double after a minute or more away.
    void OnApplicationHeld(double seconds) override;

private:
    engine::Routine SignInThePlayer();
    engine::Routine LoadTheSaveFile();
    engine::Routine LoadCloudSave();
    engine::Routine CompareSaveFiles(SaveData localAsRead, std::shared_ptr<SaveData> localRecord);
    engine::Routine InitializeGame();
    engine::Routine InitializeNotifications();
    engine::Routine AutoSave();

    // During play: reads the cloud copy, then keeps the record that played longer.
    void ReadCloudCopyDuringPlay();
    void KeepLongerPlay(const std::shared_ptr<SaveData>& inPlay);
};

}  // namespace bakehouse
