/*
 * Passes sign-in, sign-out and cloud-save requests to the game-services client and turns their
 * outcomes into start-up flags. A sign-in attempt sets ApplicationStart::isSignIn whether it is
 * answered or fails to start, because the start-up polls that flag before it reads the local save.
 * Opening the cloud save gathers the obstacles it finds into one value for the error callback.
 */
#include "services/play_services.hpp"

#include <exception>
#include <utility>

#include "engine/platform.hpp"
#include "state/application_start.hpp"

namespace bakehouse {
namespace {

// An empty text is blank too: the search finds no other character and returns npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// The attempt is over all the same, so the start-up goes on without the player signed in.
void SignInFailedToStart(const std::string& reason, const PlayServices::ErrorCallback& errorCallback) {
    ApplicationStart::isSignIn = true;
    engine::Log::Error("Sign-in could not start: " + reason);
    if (errorCallback) errorCallback(reason);
}

}  // namespace

void PlayServices::Awake() {
    gameObject().MarkDontDestroyOnLoad();
    ClientConfiguration configuration;
    // Read once here, so enabledSaveGame has to be set before Awake runs.
    configuration.enableSavedGames = enabledSaveGame;
    configuration.debugLog = true;
    GameServices::Client().Activate(configuration);
}

void PlayServices::SignIn(SuccessCallback successCallback, ErrorCallback errorCallback, SignInKind kind) {
    signingIn_ = true;
    try {
        GameServices::Client().Authenticate(kind, [self = engine::Ref<PlayServices>(this),
                                                   successCallback = std::move(successCallback)](bool success) {
            // Set first, so that a callback that fails cannot hold up the start-up.
            ApplicationStart::isSignIn = true;
            // The answer can come after this component is gone, so the member is reached through
            // the reference; the flag above is static and needs no such check.
            if (self) self->signingIn_ = false;
            if (success) ApplicationStart::SignedIn();
            if (success && successCallback) successCallback();
        });
    } catch (const std::exception& error) {
        // Left true, this would keep the sign-in link's button resting and its presses ignored.
        signingIn_ = false;
        SignInFailedToStart(error.what(), errorCallback);
    } catch (...) {
        signingIn_ = false;
        SignInFailedToStart("unknown error", errorCallback);
    }
}

void PlayServices::SignOut() {
    GameServicesClient& client = GameServices::Client();
    if (client.IsAuthenticated()) client.SignOut();
}

void PlayServices::OpenCloudSave(GameServicesClient::OpenCallback callback, OpenErrorCallback errorCallBack) {
    GameServicesClient& client = GameServices::Client();
    PlayServiceError error = PlayServiceError::None;
    if (!client.IsAuthenticated()) error |= PlayServiceError::NotAuthenticated;
    // Obstacles add up: signed out with a blank name gives 2 | 8 = 10.
    if (IsBlank(cloudSaveName)) error |= PlayServiceError::CloudSaveNameNotSet;
    if (error != PlayServiceError::None) {
        ApplicationStart::isCloudFileReady = true;
        if (errorCallBack) errorCallBack(error);
    }
    client.OpenWithAutomaticConflictResolution(cloudSaveName, dataSource, conflictResolutionStrategy,
                                               std::move(callback));
}

}  // namespace bakehouse
