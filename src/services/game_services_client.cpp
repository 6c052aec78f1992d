/*
 * Holds the one game services client the program talks to and picks it lazily: a client installed
 * through UseClient, or a LocalGameServicesClient made on the first call to Client. It also
 * supplies the default KeepAside, whose target folder comes from a virtual call.
 */
#include "services/game_services_client.hpp"

#include <utility>

#include "engine/platform.hpp"
#include "services/local_game_services_client.hpp"

namespace bakehouse {

KeptGames::Kept GameServicesClient::KeepAside(const std::string& name, const KeptGames::Game& game, std::string_view why,
                                              const SaveData* replacement) {
    return KeptGames::Keep(KeptGamesFolder(), name, game, why, replacement);
}

}  // namespace bakehouse

namespace bakehouse::GameServices {
namespace {

std::shared_ptr<GameServicesClient>& installedClient() {
    static std::shared_ptr<GameServicesClient> client = [] {
        engine::RegisterProcessReset([] { installedClient().reset(); });
        return std::shared_ptr<GameServicesClient>();
    }();
    return client;
}

}  // namespace

GameServicesClient& Client() {
    auto& client = installedClient();
    // After UseClient(nullptr) or a process reset the pointer is empty, so the next call builds a
    // fresh local client.
    if (!client) client = std::make_shared<LocalGameServicesClient>();
    return *client;
}

void UseClient(std::shared_ptr<GameServicesClient> client) { installedClient() = std::move(client); }

}  // namespace bakehouse::GameServices
