/*
 * Holds the one client that Client() hands out, creating a local one when none is installed, and
 * supplies the default KeepAside, which writes under the data folder.
 */
#include "services/game_services_client.hpp"

#include <utility>

#include "engine/platform.hpp"
#include "services/local_game_services_client.hpp"
#include "state/durable_file.hpp"

namespace bakehouse {

bool GameServicesClient::KeepAside(const std::string& name, std::span<const std::uint8_t> bytes, std::string* error) {
    return KeepCopyAside(engine::DataFolder::Path() / "saves" / (name + ".save"), bytes, "cloud-damaged", error)
        .has_value();
}

}  // namespace bakehouse

namespace bakehouse::GameServices {
namespace {

std::shared_ptr<GameServicesClient>& installedClient() {
    static std::shared_ptr<GameServicesClient> client = [] {
        // A reset empties the pointer, so the next Client() call builds a new local client.
        engine::RegisterProcessReset([] { installedClient().reset(); });
        return std::shared_ptr<GameServicesClient>();
    }();
    return client;
}

}  // namespace

// The reference lasts only while something owns the client, so don't keep it across UseClient or a
// reset.
GameServicesClient& Client() {
    auto& client = installedClient();
    if (!client) client = std::make_shared<LocalGameServicesClient>();
    return *client;
}

void UseClient(std::shared_ptr<GameServicesClient> client) { installedClient() = std::move(client); }

}  // namespace bakehouse::GameServices
