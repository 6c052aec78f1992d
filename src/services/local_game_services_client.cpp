#include "services/local_game_services_client.hpp"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "engine/platform.hpp"
#include "services/cloud_conflicts.hpp"
#include "services/main_thread.hpp"
#include "state/durable_file.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"

namespace bakehouse {

struct LocalGameServicesClient::Session {
    ClientConfiguration configuration;
    bool authenticated = false;

    void Debug(const std::string& line) const {
        if (configuration.debugLog) engine::Log::Info("Game services: " + line);
    }
};

namespace {

namespace fs = std::filesystem;

// Remembers a sign-out on this device, whatever cloud folder is used.
fs::path SignedOutMarker() { return engine::DataFolder::Path() / "signed-out"; }

bool FolderIsUsable(const fs::path& folder, std::string* reason) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        *reason = error.message();
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = "no write access";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

LocalGameServicesClient::LocalGameServicesClient(fs::path cloudFolder)
    : cloudFolder_(std::move(cloudFolder)), session_(std::make_shared<Session>()) {}

fs::path LocalGameServicesClient::CloudFolder() const {
    return cloudFolder_.empty() ? engine::DataFolder::Path() / "cloud" : cloudFolder_;
}

void LocalGameServicesClient::Activate(const ClientConfiguration& configuration) {
    session_->configuration = configuration;
    session_->Debug("active, cloud folder " + CloudFolder().string() +
                    (configuration.enableSavedGames ? "" : ", saved games disabled"));
}

void LocalGameServicesClient::Authenticate(SignInKind kind, AuthenticateCallback done) {
    bool success = false;
    std::error_code ignored;
    if (kind == SignInKind::Automatic && fs::exists(SignedOutMarker(), ignored)) {
        session_->Debug("the player signed out earlier and stays signed out until signing in again");
    } else if (std::string reason; !FolderIsUsable(CloudFolder(), &reason)) {
        engine::Log::Warning("Game services: cannot use the cloud folder " + CloudFolder().string() + ": " + reason);
    } else {
        success = true;
        if (kind == SignInKind::ByPlayer) fs::remove(SignedOutMarker(), ignored);
        session_->Debug("signed in");
    }
    PostToMainThread([session = session_, done = std::move(done), success] {
        session->authenticated = success;
        if (done) done(success);
    });
}

bool LocalGameServicesClient::IsAuthenticated() const { return session_->authenticated; }

void LocalGameServicesClient::SignOut() {
    session_->authenticated = false;
    std::string error;
    if (!ReplaceFileDurably(SignedOutMarker(), {}, &error))
        engine::Log::Warning("Game services: the sign-out is not remembered: " + error);
    session_->Debug("signed out");
}

void LocalGameServicesClient::OpenWithAutomaticConflictResolution(const std::string& name, DataSource,
                                                                   ConflictResolutionStrategy strategy,
                                                                   OpenCallback done) {
    // The folder is both the cache and the network. Diverging copies exist only where a
    // sync tool shares the folder between computers, and are settled here.
    RequestStatus status = RequestStatus::Success;
    SavedGameHandle game;
    if (!session_->authenticated) {
        status = RequestStatus::AuthenticationError;
    } else if (!session_->configuration.enableSavedGames) {
        status = RequestStatus::InternalError;
        session_->Debug("saved games are not enabled");
    } else if (!IsPlainName(name)) {
        status = RequestStatus::BadInputError;
    } else {
        ResolveConflictCopies(CloudFolder(), name, strategy);
        std::string description;
        const FileContent stored =
            ReadWholeFile(CloudFolder() / (name + std::string(kDescriptionExtension)), 64 * 1024);
        if (stored.outcome == FileContent::Outcome::Read) description.assign(stored.bytes.begin(), stored.bytes.end());
        game = std::make_shared<SavedGame>(SavedGame{name, std::move(description)});
    }
    if (status != RequestStatus::Success) session_->Debug("cannot open \"" + name + "\"");
    PostToMainThread([done = std::move(done), status, game] {
        if (done) done(status, game);
    });
}

void LocalGameServicesClient::ReadBinaryData(const SavedGameHandle& game, ReadCallback done) {
    RequestStatus status = RequestStatus::AuthenticationError;
    std::vector<std::uint8_t> bytes;
    if (!game) {
        status = RequestStatus::BadInputError;
    } else if (session_->authenticated) {
        FileContent stored = ReadWholeFile(CloudFolder() / (game->name + std::string(kSavedGameExtension)),
                                           SerializationManager::kLargestSaveBytes);
        const bool unusable = stored.outcome == FileContent::Outcome::Failed || stored.outcome == FileContent::Outcome::Refused;
        status = unusable ? RequestStatus::InternalError : RequestStatus::Success;
        if (status != RequestStatus::Success) engine::Log::Warning("Game services: " + stored.error);
        bytes = std::move(stored.bytes);
    }
    PostToMainThread([done = std::move(done), status, bytes = std::move(bytes)]() mutable {
        if (done) done(status, std::move(bytes));
    });
}

void LocalGameServicesClient::CommitUpdate(const SavedGameHandle& game, const SavedGameUpdate& update,
                                           std::vector<std::uint8_t> bytes, CommitCallback done) {
    RequestStatus status = RequestStatus::AuthenticationError;
    SavedGameHandle committed = game;
    if (!game) {
        status = RequestStatus::BadInputError;
    } else if (session_->authenticated) {
        // Written on the save writer's thread; the copy reaches the disk at least once a
        // minute and when the game leaves, since the start-up survives finding it torn.
        const fs::path folder = CloudFolder();
        struct Commit {
            std::vector<std::uint8_t> description, bytes;
            std::vector<fs::path> paths;
            std::string error;
        };
        auto commit = std::make_shared<Commit>(Commit{TextBytes(update.description), std::move(bytes), {}, {}});
        // The description first: whoever reads the new save finds its description too.
        commit->paths = {folder / (game->name + std::string(kDescriptionExtension)),
                         folder / (game->name + std::string(kSavedGameExtension))};
        SaveWriter::Queue({"cloud:" + commit->paths.back().string(),
                           [commit] {
                               const FileReplacement files[] = {{commit->paths[0], commit->description},
                                                                {commit->paths[1], commit->bytes}};
                               const bool flush = SaveWriter::FlushDue();
                               const bool written =
                                   ReplaceFilesDurably(files, &commit->error, flush ? Flush::Now : Flush::Later);
                               if (written && !flush) SaveWriter::NoteUnflushed(commit->paths);
                               return written;
                           },
                           [commit, game, update, done = std::move(done)](bool written) {
                               if (!written && !commit->error.empty())
                                   engine::Log::Warning("Game services: cannot commit \"" + game->name +
                                                        "\": " + commit->error);
                               if (done)
                                   done(written ? RequestStatus::Success : RequestStatus::InternalError,
                                        written ? std::make_shared<SavedGame>(SavedGame{game->name, update.description})
                                                : game);
                           }});
        return;
    }
    PostToMainThread([done = std::move(done), status, committed] {
        if (done) done(status, committed);
    });
}

bool LocalGameServicesClient::KeepAside(const std::string& name, std::span<const std::uint8_t> bytes,
                                         std::string* error) {
    if (!IsPlainName(name)) {
        if (error) *error = "\"" + name + "\" is not a plain name";
        return false;
    }
    return KeepCopyAside(CloudFolder() / (name + std::string(kSavedGameExtension)), bytes, "damaged", error).has_value();
}

}  // namespace bakehouse
