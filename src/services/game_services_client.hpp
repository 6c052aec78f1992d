#pragma once
// The platform's game services as the game uses them: sign the player in, and keep one
// saved game in the cloud. Every callback runs on the main thread, from the scene's
// scheduler, after the request call has returned, never inside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "state/kept_games.hpp"

namespace bakehouse {

enum class RequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

// Whether opening a saved game may answer from the device's cache.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// Which copy wins when two copies of a saved game have diverged.
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved, UseOriginal, UseUnmerged };

// An automatic sign-in at start respects a sign-out the player made; one the player asks
// for signs in again.
enum class SignInKind { Automatic, ByPlayer };

struct ClientConfiguration {
    bool enableSavedGames = false;
    bool debugLog = false;  // the client writes what it does to the engine's log
};

// A saved game that is open; read and commit take it back.
struct SavedGame {
    std::string name;
    std::string description;
};
using SavedGameHandle = std::shared_ptr<const SavedGame>;

// What a commit changes besides the bytes.
struct SavedGameUpdate {
    std::string description;
    // The fingerprint (KeptGames::Fingerprint) of the saved game's bytes the commit was
    // decided over, none or empty ones for a game never committed. Another device may
    // commit in between; a client that can tell refuses the commit then, and the next
    // save reads the saved game again. Nothing: commit whatever is there.
    std::optional<std::uint64_t> replaces;
};

class GameServicesClient {
public:
    using AuthenticateCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(RequestStatus, SavedGameHandle)>;
    using ReadCallback = std::function<void(RequestStatus, std::vector<std::uint8_t>)>;
    using CommitCallback = std::function<void(RequestStatus, SavedGameHandle)>;

    virtual ~GameServicesClient() = default;

    // Configures the client and makes it the one all later calls go to.
    virtual void Activate(const ClientConfiguration& configuration) = 0;
    // Calls `done` once with the outcome; a request that cannot even start throws instead.
    virtual void Authenticate(SignInKind kind, AuthenticateCallback done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                     ConflictResolutionStrategy strategy, OpenCallback done) = 0;
    // The bytes of the last commit; none for a saved game never committed.
    virtual void ReadBinaryData(const SavedGameHandle& game, ReadCallback done) = 0;
    virtual void CommitUpdate(const SavedGameHandle& game, const SavedGameUpdate& update,
                              std::vector<std::uint8_t> bytes, CommitCallback done) = 0;
    // Keeps a copy of saved game `name` before `replacement` (null when unknown) takes its
    // place, as KeptGames::Keep does: by default among the local kept games. A saved game
    // that is not kept must not be replaced.
    // Where KeepAside keeps the cloud's games.
    virtual std::filesystem::path KeptGamesFolder() const { return KeptGames::LocalFolder(); }
    virtual KeptGames::Kept KeepAside(const std::string& name, const KeptGames::Game& game, std::string_view why,
                                      const SaveData* replacement);
};

namespace GameServices {
// The client in use: the one installed, or else the local one over the data folder.
GameServicesClient& Client();
// The launcher installs the client it configured; tests install a fake. nullptr returns to
// the default.
void UseClient(std::shared_ptr<GameServicesClient> client);
}  // namespace GameServices

}  // namespace bakehouse
