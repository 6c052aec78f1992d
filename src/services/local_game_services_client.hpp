#pragma once
// Game services kept in a folder of this device: each saved game is a file in the cloud
// folder ("cloud" beside "saves" in the data folder, unless the launcher names another,
// such as one a sync tool mirrors), replaced crash-safely on every commit, with its
// description in a text file beside it. Signing in succeeds when that folder can be
// used, and clears the stale temporary files that killed writes left there; a sign-out is
// remembered in the data folder until the player signs in again.

#include <filesystem>
#include <memory>

#include "services/game_services_client.hpp"

namespace bakehouse {

class LocalGameServicesClient final : public GameServicesClient {
public:
    // An empty folder means "cloud" in the data folder in force at each request.
    explicit LocalGameServicesClient(std::filesystem::path cloudFolder = {});

    void Activate(const ClientConfiguration& configuration) override;
    void Authenticate(SignInKind kind, AuthenticateCallback done) override;
    bool IsAuthenticated() const override;
    void SignOut() override;
    void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                             ConflictResolutionStrategy strategy, OpenCallback done) override;
    void ReadBinaryData(const SavedGameHandle& game, ReadCallback done) override;
    void CommitUpdate(const SavedGameHandle& game, const SavedGameUpdate& update, std::vector<std::uint8_t> bytes,
                      CommitCallback done) override;
    // The cloud folder's "conflicts".
    std::filesystem::path KeptGamesFolder() const override;
    // There, with the saved game's description when it has none.
    KeptGames::Kept KeepAside(const std::string& name, const KeptGames::Game& game, std::string_view why,
                              const SaveData* replacement) override;

    std::filesystem::path CloudFolder() const;

private:
    struct Session;
    std::filesystem::path cloudFolder_;
    // Shared with the answers on their way, which may outlive the client.
    std::shared_ptr<Session> session_;
};

}  // namespace bakehouse
