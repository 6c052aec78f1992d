#include "state/application_start.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "economy/ad_manager.hpp"
#include "economy/offline_screen_ui.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "progress/achievement_element_controller.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_element_controller.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress/notification_banner.hpp"
#include "progress/statistic_element_controller.hpp"
#include "screens/game_screen_ui.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "services/game_services_client.hpp"
#include "services/play_services.hpp"
#include "services/save_manager.hpp"
#include "state/element_tables.hpp"
#include "state/player_properties.hpp"
#include "state/save_data.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"

namespace bakehouse {

// Defined here rather than inline so that any use links this file and its reset.
bool ApplicationStart::isSignIn = false;
bool ApplicationStart::isLoadingSaveFile = false;
bool ApplicationStart::isCloudFileReady = false;
bool ApplicationStart::isFileCompareReady = false;
bool ApplicationStart::isApplicationInitializing = false;
bool ApplicationStart::isApplicationStarted = false;
bool ApplicationStart::isNotified = false;

namespace {

const bool registered = [] {
    engine::RegisterProcessReset(&ApplicationStart::ResetFlags);
    return true;
}();

constexpr std::string_view kSaveName = "Save";
constexpr double kPollSeconds = 1;
constexpr double kAutoSaveSeconds = 5;
// How long going to the background waits for its save to reach the disk.
constexpr double kLeavingWriteSeconds = 10;

// Whether the cloud copy may be committed: only once it has been read since the player
// signed in, so that a longer game saved from another device is never overwritten unread.
enum class CloudCopy { Unread, Reading, InStep };
CloudCopy cloudCopy = CloudCopy::Unread;

// What the player was last told about saving, so each reason is said once.
std::string toldWhyUnsaved;

// Once the game shows: why it is not being saved, on the banner.
void TellWhyUnsaved() {
    if (!ApplicationStart::isApplicationStarted) return;
    const std::string problem = SerializationManager::SavingProblem();
    if (problem.empty() || problem == toldWhyUnsaved) return;
    toldWhyUnsaved = problem;
    ShowNotificationBanner(problem, false);
}

bool IsAuthenticated() { return GameServices::Client().IsAuthenticated(); }

// Once the game shows, the banner says when a game was replaced and where the other went.
void TellOfKeptGames() {
    if (!ApplicationStart::isApplicationStarted) return;
    if (std::string notice = KeptGames::TakeNotice(); !notice.empty()) ShowNotificationBanner(std::move(notice), false);
}

void ReadLocalSave() { SaveData::current(SerializationManager::Load(kSaveName)); }

// Repairs a catalogue of the record in force; the rows were built at start-up.
void MergeCatalogue(const StoreElementController* controller, OptionalArray<ShopElementPtr>& catalogue) {
    if (controller) catalogue = controller->CompareSavedToDefaultArray(catalogue);
}

template <typename Widget>
Widget* FindWidget(const engine::Scene& scene, std::string_view objectName) {
    engine::GameObject* object = scene.Find(objectName);
    Widget* widget = object ? object->GetComponent<Widget>() : nullptr;
    if (!widget) engine::Log::Warning("The scene has no " + engine::TypeName<Widget>() + " on " + std::string(objectName));
    return widget;
}

// The loading canvas gives way to the game canvas, and the controls that need a ready
// game become pressable.
void ShowGameScreen(const engine::Scene& scene) {
    if (auto* canvas = FindWidget<engine::Canvas>(scene, "GameCanvas")) canvas->enabled = true;
    if (auto* canvas = FindWidget<engine::Canvas>(scene, "LoadingCanvas")) canvas->enabled = false;
    for (std::string_view name : {"ShopButton", "MenuButton", "AdTimedPowerUpPanel"})
        if (auto* button = FindWidget<engine::Button>(scene, name)) button->interactable = true;
}

// Merges a saved catalogue with its default table and builds its shop rows.
void StartCatalogue(StoreElementController* controller, OptionalArray<ShopElementPtr>& catalogue, int index) {
    if (!controller) {
        engine::Log::Warning("A shop catalogue has no controller in the scene; it keeps its saved form.");
        return;
    }
    catalogue = controller->StartElementController(catalogue, index);
}

}  // namespace

bool CloudRecordWins(const SaveData& localAsRead, const SaveData* cloudAsRead) {
    return cloudAsRead && localAsRead.playTimeLocal < cloudAsRead->playTimeLocal;
}

namespace {

// A cloud record that had to be repaired never replaces a record that read whole.
bool CloudCopyWins(const SaveData& localAsRead) {
    return !SaveManager::isCloudRecordRepaired && CloudRecordWins(localAsRead, SaveManager::CloudRecordAsRead());
}

}  // namespace

void ApplicationStart::ResetFlags() {
    isSignIn = isLoadingSaveFile = isCloudFileReady = isFileCompareReady = false;
    isApplicationInitializing = isApplicationStarted = isNotified = false;
    cloudCopy = CloudCopy::Unread;
    toldWhyUnsaved.clear();
}

void ApplicationStart::Start() {
    StartCoroutine(SignInThePlayer());
    StartCoroutine(LoadTheSaveFile());
    StartCoroutine(AutoSave());
    StartCoroutine(InitializeGame());
    StartCoroutine(InitializeNotifications());
}

void ApplicationStart::OnApplicationQuit() {
    SaveNow();
    // The launcher waits for the writes before the process ends.
    SaveWriter::FlushSoon();
}

void ApplicationStart::OnApplicationPause(bool paused) {
    if (!paused) return;
    SaveNow();
    SaveWriter::FlushSoon();
    // A phone may end a game in the background without a word: the save is on disk before
    // the game goes there. Nothing is drawn meanwhile.
    SaveWriter::WaitUntilWritten(kLeavingWriteSeconds);
}

void ApplicationStart::OnApplicationHeld(double seconds) {
    // Held before this start's offline credit, that credit is still to come, and it pays
    // this time away with the rest.
    if (!isApplicationStarted) return;
    // Nothing ran since the save on the way to the background, so its stamp is where the
    // play stopped; the credit stamps the clock again, so no time is paid twice.
    const int away = PlayerProperties::GetOfflineTimeInSeconds();
    engine::Log::Info("Back after " + std::to_string(std::lround(seconds)) + " s held in the background: " +
                      std::to_string(away) + " s away to pay.");
    auto* offers = scene().FindObjectOfType<AdManager>();
    if (!offlineScreenUI || !offlineScreenUI->CreditReturnFromHold(offers && offers->IsOfflineDoubleUntaken())) return;
    if (offers) offers->OfferOfflineDouble();
}

void ApplicationStart::SaveNow() {
    if (!isFileCompareReady) return;
    SaveData& record = SaveData::current();
    const int now = PlayerProperties::GetCurrentTimeInSeconds();
    // Stamped before writing, so the file carries its own save time. A failed write is
    // logged once it has ended; the next pass tries again. Until this start's offline
    // credit has been taken (a save on quitting or going to the background in the moment
    // between the final record and the initialisation), the stamp stays where it was read,
    // so that the credit still to come pays the time before this start.
    if (isApplicationStarted) record.LastSavedTime = now;
    SerializationManager::SaveInBackground(kSaveName, record);
    // A failed write is heard a frame or two later: this pass tells of the one before.
    TellWhyUnsaved();
    // A copy of the game that may not save writes nowhere, the cloud included.
    if (!SerializationManager::MaySave()) return;
    if (!IsAuthenticated()) {
        cloudCopy = CloudCopy::Unread;
    } else if (cloudCopy == CloudCopy::InStep) {
        record.LastSavedTimeCloud = now;
        SaveManager::Instance()->SaveToCloud();
    } else if (cloudCopy == CloudCopy::Unread) {
        SignedIn();
    }
}

void ApplicationStart::SignedIn() {
    if (!isFileCompareReady || cloudCopy == CloudCopy::Reading) return;
    engine::Scene* scene = engine::Scene::Active();
    if (auto* start = scene ? scene->FindObjectOfType<ApplicationStart>() : nullptr) start->ReadCloudCopyDuringPlay();
}

void ApplicationStart::ReadCloudCopyDuringPlay() {
    SaveManager* manager = SaveManager::Instance();
    if (!manager) return;
    cloudCopy = CloudCopy::Reading;
    manager->LoadFromCloud({}, [self = engine::Ref<ApplicationStart>(this), inPlay = SaveData::currentRecord()] {
        if (self) self->KeepLongerPlay(inPlay);
    });
}

void ApplicationStart::KeepLongerPlay(const std::shared_ptr<SaveData>& inPlay) {
    cloudCopy = CloudCopy::InStep;
    std::shared_ptr<SaveData> cloud = SaveData::currentRecord();
    SaveData::current(inPlay);
    if (!CloudCopyWins(*inPlay)) {
        // The cloud copy is the other game now: the next commit keeps it before replacing it.
        SaveManager::ForgetCloudCopy();
        return;
    }
    engine::Log::Info("The cloud copy has more play time than the game in play; it is played on from here.");
    PutInPlay(cloud, "cloud-longer-at-sign-in");
}

KeptGames::Kept ApplicationStart::PutInPlay(std::shared_ptr<SaveData> record, std::string_view why) {
    KeptGames::Kept kept = KeptGames::KeepLocal(SaveData::current(), why, record.get());
    if (!kept.ok()) {
        engine::Log::Error("The game in play could not be kept; it stays in play.");
        SaveManager::ForgetCloudCopy();
        return kept;
    }
    SaveData::current(std::move(record));
    engine::Scene* scene = engine::Scene::Active();
    if (auto* start = scene ? scene->FindObjectOfType<ApplicationStart>() : nullptr) start->TakeIntoPlay();
    return kept;
}

void ApplicationStart::TakeIntoPlay() {
    if (menuScreenUIMechanics) menuScreenUIMechanics->InitializeSavedVolume();
    SaveData& record = SaveData::current();
    SeparateSharedElements({&record.shopElements, &record.upgradeElements, &record.managerElements});
    MergeCatalogue(shopElementController.get(), record.shopElements);
    MergeCatalogue(upgradeElementController.get(), record.upgradeElements);
    MergeCatalogue(managerElementController.get(), record.managerElements);
    StatisticElementController::CompareSavedToDefaultArray();
    if (achievementElementController) achievementElementController->CompareSavedToDefaultArray();
    if (eventElementController) eventElementController->CompareSavedToDefaultArray();
    if (auto* offers = scene().FindObjectOfType<AdManager>()) offers->TakeBonusIntoPlay();
}

engine::Routine ApplicationStart::SignInThePlayer() {
    PlayServices::Instance()->SignIn();
    while (!isSignIn) co_await engine::Wait{kPollSeconds};
    engine::Log::Info("SignInThePlayer() ended.");
}

engine::Routine ApplicationStart::LoadTheSaveFile() {
    while (!isFileCompareReady) {
        if (isSignIn && !isLoadingSaveFile) {
            isLoadingSaveFile = true;
            // A missing save comes back as a copy of the record in force; an unreadable one
            // as nothing, which leaves the record in force current.
            ReadLocalSave();
            if (IsAuthenticated()) {
                StartCoroutine(LoadCloudSave());
                StartCoroutine(CompareSaveFiles(SaveData::current(), SaveData::currentRecord()));
            } else {
                isFileCompareReady = true;
            }
        }
        co_await engine::Wait{kPollSeconds};
    }
    engine::Log::Info("LoadTheSaveFile() ended.");
}

engine::Routine ApplicationStart::LoadCloudSave() {
    SaveManager::Instance()->LoadFromCloud();
    while (!isCloudFileReady) co_await engine::Wait{kPollSeconds};
    engine::Log::Info("LoadCloudSave() ended.");
}

engine::Routine ApplicationStart::CompareSaveFiles(SaveData localAsRead, std::shared_ptr<SaveData> localRecord) {
    while (!isFileCompareReady) {
        if (isCloudFileReady) {
            // A cloud copy that held a record is in force by now; when the local save wins,
            // its record, kept since it was read, is put back in force, and the cloud copy
            // becomes the other game that the next commit keeps before replacing it. When the
            // cloud copy wins, the local game is kept first.
            if (!CloudCopyWins(localAsRead)) {
                SaveData::current(localRecord);
                SaveManager::ForgetCloudCopy();
            } else if (!KeptGames::KeepLocal(localAsRead, "cloud-longer", SaveManager::CloudRecordAsRead()).ok()) {
                engine::Log::Error("The local game could not be kept; it stays in play.");
                SaveData::current(localRecord);
                SaveManager::ForgetCloudCopy();
            }
            cloudCopy = CloudCopy::InStep;
            isFileCompareReady = true;
        }
        co_await engine::Wait{kPollSeconds};
    }
    engine::Log::Info("CompareSaveFiles() ended.");
}

engine::Routine ApplicationStart::InitializeGame() {
    while (!isApplicationStarted) {
        if (!isApplicationInitializing && isFileCompareReady) {
            isApplicationInitializing = true;
            // Each part of the game that builds on the final record starts here, in this
            // order: sound level, offline earnings (before the catalogues, so that they use
            // the rates stored in the record), producers, upgrades, mixers, statistics,
            // achievements, daily events.
            if (menuScreenUIMechanics) menuScreenUIMechanics->InitializeSavedVolume();
            if (offlineScreenUI) offlineScreenUI->ToggleOfflineCanvasFirstTime();
            SaveData& record = SaveData::current();
            SeparateSharedElements({&record.shopElements, &record.upgradeElements, &record.managerElements});
            StartCatalogue(shopElementController.get(), record.shopElements, StoreElementController::kProducers);
            StartCatalogue(upgradeElementController.get(), record.upgradeElements, StoreElementController::kUpgrades);
            StartCatalogue(managerElementController.get(), record.managerElements, StoreElementController::kMixers);
            if (statisticElementController)
                statisticElementController->StartStatisticElementController();
            else
                engine::Log::Warning("The statistics have no controller in the scene; they keep their saved form.");
            if (achievementElementController) achievementElementController->StartAchievementController();
            if (eventElementController) eventElementController->StartEventController();
            isApplicationStarted = true;
            if (gameScreenUI) gameScreenUI->RefreshDisplay();
            ShowGameScreen(scene());
            TellWhyUnsaved();
        }
        co_await engine::Wait{kPollSeconds};
    }
    engine::Log::Info("InitializeGame() ended.");
}

engine::Routine ApplicationStart::InitializeNotifications() {
    while (!isNotified) {
        // The first pass of achievements, then daily objectives, then the login streak.
        if (isApplicationStarted) {
            if (achievementScreenUIMechanics) achievementScreenUIMechanics->UpdateAchievements();
            if (eventScreenUIMechanics) {
                eventScreenUIMechanics->UpdateEvents();
                eventScreenUIMechanics->UpdateLogin();
            }
            isNotified = true;
            TellOfKeptGames();
        }
        co_await engine::Wait{kPollSeconds};
    }
    engine::Log::Info("InitializeNotifications() ended.");
}

engine::Routine ApplicationStart::AutoSave() {
    for (;;) {
        TellOfKeptGames();
        SaveNow();
        co_await engine::Wait{kAutoSaveSeconds};
    }
}

}  // namespace bakehouse
