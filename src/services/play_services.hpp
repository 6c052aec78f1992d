#pragma once
// Signs the player in to the game services and opens the one cloud saved game. The end
// of the sign-in attempt, whatever its outcome, lets the start-up go on to the local
// load; an open that cannot succeed lets a waiting start-up comparison go on too.

#include <functional>
#include <string>

#include "services/game_services_client.hpp"
#include "services/play_service_error.hpp"
#include "state/mono_singleton.hpp"

namespace bakehouse {

class PlayServices : public MonoSingleton<PlayServices> {
public:
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string& reason)>;
    using OpenErrorCallback = std::function<void(PlayServiceError)>;

    // Set by the scene; the cloud copy needs saved games enabled.
    bool enabledSaveGame = false;
    std::string cloudSaveName = "Dunkary";
    DataSource dataSource = DataSource::ReadCacheOrNetwork;
    ConflictResolutionStrategy conflictResolutionStrategy = ConflictResolutionStrategy::UseLongestPlaytime;

    // Configures and activates the client. Replaces the singleton's registration: the
    // instance is found in the scene on first use.
    void Awake() override;

    // Both callbacks are optional. The start-up signs in automatically; the sign-in
    // screen passes SignInKind::ByPlayer.
    void SignIn(SuccessCallback successCallback = {}, ErrorCallback errorCallback = {},
                SignInKind kind = SignInKind::Automatic);
    // A sign-in asked for and not answered yet.
    bool IsSigningIn() const { return signingIn_; }
    // Does nothing when the player is not signed in.
    void SignOut();
    // Always asks the client to open the saved game; what stands in the way is reported
    // to `errorCallBack` first.
    void OpenCloudSave(GameServicesClient::OpenCallback callback, OpenErrorCallback errorCallBack = {});

private:
    bool signingIn_ = false;
};

}  // namespace bakehouse
