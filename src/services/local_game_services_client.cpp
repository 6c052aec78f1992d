/*
 * Implements sign-in, open, read and commit for saved games on plain files in a cloud folder.
 * Sign-in sets a flag in the shared session, which open, read and commit check before they touch a
 * file; open produces the handle that read and commit take back. File work for open and read is
 * done inside the call and only the answer is posted, while a commit is queued on the save writer
 * and answers through that queue. Files that cannot be a save are moved into the conflicts folder,
 * which is also where KeepAside puts its copies.
 */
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

// State that posted answers may still change after the client is gone, which is why it lives
// behind a shared pointer and not in the client itself.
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

// Creates the folder when it is missing, so asking has a side effect. On false, `reason` holds
// text for the log; on true it is left untouched.
bool FolderIsUsable(const fs::path& folder, std::string* reason) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        *reason = error.message();
        return false;
    }
    // Making or renaming a file needs both write and search permission on its folder, and an
    // existing folder passes the step above without either.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = "no write access";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Renames the entry without reading it, so it works for a FIFO or a folder too. Returns false,
// with `path` still in place, when the conflicts folder cannot be made, the rename fails, or the
// numbers 1 to 1000 are all taken.
bool MoveIntoConflicts(const fs::path& path, const std::string& name) {
    const fs::path conflicts = path.parent_path() / kConflictsFolder;
    std::error_code error;
    fs::create_directories(conflicts, error);
    for (int number = 1; !error && number <= 1000; ++number) {
        const fs::path aside = conflicts / (name + ".not-a-save-" + std::to_string(number) + std::string(kSavedGameExtension));
        // A rename would silently replace an existing file, so taken names are skipped: with 1 and
        // 2 present, the entry gets 3. symlink_status does not follow links, so a dangling link
        // counts as taken too.
        if (fs::exists(fs::symlink_status(aside, error))) continue;
        fs::rename(path, aside, error);
        if (error) break;
        engine::Log::Warning("Game services: moved " + path.string() + " to " + aside.string());
        return true;
    }
    engine::Log::Error("Game services: cannot move " + path.string() + " out of the way" +
                       (error ? ": " + error.message() : ""));
    return false;
}

// Longer than any write takes: a younger temporary file may be another running copy's.
constexpr int kStaleTemporarySeconds = 60;

// What killed writes of this game left in the cloud folder; a sync tool's own files stay.
void RemoveStaleTemporariesOf(const fs::path& cloud) {
    int removed = 0;
    for (const fs::path& folder : {cloud, cloud / kConflictsFolder})
        removed += RemoveOwnStaleTemporaries(folder, kStaleTemporarySeconds);
    if (removed > 0)
        engine::Log::Info("Game services: removed " + std::to_string(removed) +
                          " temporary files of cloud saves that never finished.");
}

// Whether the saved game at `path` still holds the bytes of `fingerprint` (none: empty).
bool StillHolds(const fs::path& path, std::uint64_t fingerprint) {
    // Only Failed and Refused mean "cannot tell" and count as changed. Otherwise the bytes decide,
    // so a game that has no bytes yet matches a fingerprint taken over empty bytes.
    const FileContent stored = ReadWholeFile(path, SerializationManager::kLargestSaveBytes);
    if (stored.outcome == FileContent::Outcome::Failed || stored.outcome == FileContent::Outcome::Refused)
        return false;
    return KeptGames::Fingerprint(stored.bytes) == fingerprint;
}

}  // namespace

LocalGameServicesClient::LocalGameServicesClient(fs::path cloudFolder)
    : cloudFolder_(std::move(cloudFolder)), session_(std::make_shared<Session>()) {}

fs::path LocalGameServicesClient::CloudFolder() const {
    // Worked out on each call, so a client made without a folder follows a change of the data
    // folder.
    return cloudFolder_.empty() ? engine::DataFolder::Path() / "cloud" : cloudFolder_;
}

void LocalGameServicesClient::Activate(const ClientConfiguration& configuration) {
    // Stored first, because the Debug line below already obeys the new debugLog setting.
    session_->configuration = configuration;
    session_->Debug("active, cloud folder " + CloudFolder().string() +
                    (configuration.enableSavedGames ? "" : ", saved games disabled"));
}

void LocalGameServicesClient::Authenticate(SignInKind kind, AuthenticateCallback done) {
    bool success = false;
    std::error_code ignored;
    // Only an automatic sign-in stops at the marker. It ends as a failure without creating or
    // checking the cloud folder.
    if (kind == SignInKind::Automatic && fs::exists(SignedOutMarker(), ignored)) {
        session_->Debug("the player signed out earlier and stays signed out until signing in again");
    } else if (std::string reason; !FolderIsUsable(CloudFolder(), &reason)) {
        engine::Log::Warning("Game services: cannot use the cloud folder " + CloudFolder().string() + ": " + reason);
    } else {
        success = true;
        // Removed only once the folder has proved usable, so a failed attempt by the player leaves
        // the earlier sign-out remembered.
        if (kind == SignInKind::ByPlayer) fs::remove(SignedOutMarker(), ignored);
        RemoveStaleTemporariesOf(CloudFolder());
        session_->Debug("signed in");
    }
    // The flag changes in the posted answer, just before `done` hears of it; until then
    // IsAuthenticated gives the old value. The lambda holds the session and not `this`, so it can
    // run after the client is destroyed.
    PostToMainThread([session = session_, done = std::move(done), success] {
        session->authenticated = success;
        if (done) done(success);
    });
}

bool LocalGameServicesClient::IsAuthenticated() const { return session_->authenticated; }

void LocalGameServicesClient::SignOut() {
    // Takes effect at once, unlike signing in, and before the marker is written, so a failed write
    // still signs out for this run. The marker is empty; only its existence is looked at.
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
    // The checks run in this order and the first that fails names the status: a signed-out player
    // with saved games disabled gets AuthenticationError. The name is checked before it becomes
    // part of a path.
    if (!session_->authenticated) {
        status = RequestStatus::AuthenticationError;
    } else if (!session_->configuration.enableSavedGames) {
        status = RequestStatus::InternalError;
        session_->Debug("saved games are not enabled");
    } else if (!IsPlainName(name)) {
        status = RequestStatus::BadInputError;
    } else {
        // Must come before the description is read, since settling the copies may change which one
        // is in place.
        ResolveConflictCopies(CloudFolder(), name, strategy);
        std::string description;
        const FileContent stored =
            ReadWholeFile(CloudFolder() / (name + std::string(kDescriptionExtension)), kLargestDescriptionBytes);
        // A description that is missing or unreadable leaves the text empty and does not fail the
        // open, so a game never committed opens successfully.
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
        const fs::path path = CloudFolder() / (game->name + std::string(kSavedGameExtension));
        FileContent stored = ReadWholeFile(path, SerializationManager::kLargestSaveBytes);
        // A refused file counts as Success here and turns into InternalError below only if it
        // cannot be moved away. A caller that gets Success with no bytes may therefore write a new
        // save in its place.
        status = stored.outcome == FileContent::Outcome::Failed ? RequestStatus::InternalError : RequestStatus::Success;
        if (stored.outcome == FileContent::Outcome::Failed || stored.outcome == FileContent::Outcome::Refused)
            engine::Log::Warning("Game services: " + stored.error);
        // What no save can be (a FIFO, a folder, a file far too large) goes into conflicts
        // unread, as it is, and the saved game reads as never committed.
        if (stored.outcome == FileContent::Outcome::Refused && !MoveIntoConflicts(path, game->name))
            status = RequestStatus::InternalError;
        bytes = std::move(stored.bytes);
    }
    // The lambda is mutable so that the bytes can be moved on to `done` instead of copied.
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
            std::optional<std::uint64_t> replaces;
            std::vector<fs::path> paths;
            std::string error;
        };
        // Shared by the two lambdas below: the write leaves its error here and the answer reads
        // it. Neither captures `this`, so the client may go while the commit is queued.
        auto commit =
            std::make_shared<Commit>(Commit{TextBytes(update.description), std::move(bytes), update.replaces, {}, {}});
        // The description first: whoever reads the new save finds its description too.
        commit->paths = {folder / (game->name + std::string(kDescriptionExtension)),
                         folder / (game->name + std::string(kSavedGameExtension))};
        SaveWriter::Queue({"cloud:" + commit->paths.back().string(),
                           [commit] {
                               // Looked at again just before the write: another computer's
                               // commit since the read is never written over.
                               if (commit->replaces && !StillHolds(commit->paths[1], *commit->replaces)) {
                                   commit->error = "another device committed since it was read; it is read again "
                                                   "at the next save";
                                   return false;
                               }
                               const FileReplacement files[] = {{commit->paths[0], commit->description},
                                                                {commit->paths[1], commit->bytes}};
                               // Asked once and kept, so the flush mode of the write and the note
                               // below agree: files written with Flush::Later are handed to
                               // NoteUnflushed, but only if the write succeeded.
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
                               // Success returns a new handle carrying the new description;
                               // failure returns the caller's own handle, whose description is
                               // still the old one.
                               if (done)
                                   done(written ? RequestStatus::Success : RequestStatus::InternalError,
                                        written ? std::make_shared<SavedGame>(SavedGame{game->name, update.description})
                                                : game);
                           }});
        // The queued commit answers through its own lambda, which has taken `done`; going on to
        // the post below would answer a second time.
        return;
    }
    PostToMainThread([done = std::move(done), status, committed] {
        if (done) done(status, committed);
    });
}

fs::path LocalGameServicesClient::KeptGamesFolder() const { return CloudFolder() / kConflictsFolder; }

KeptGames::Kept LocalGameServicesClient::KeepAside(const std::string& name, const KeptGames::Game& game,
                                                   std::string_view why, const SaveData* replacement) {
    // Refused before any path is built from the name. The error goes back in the result, and
    // nothing is read or copied.
    if (!IsPlainName(name)) {
        KeptGames::Kept refused;
        refused.error = "\"" + name + "\" is not a plain name";
        return refused;
    }
    KeptGames::Game described = game;
    // Declared outside the branch so that the bytes read there are still alive when Keep runs.
    FileContent stored;
    if (!described.description) {
        stored = ReadWholeFile(CloudFolder() / (name + std::string(kDescriptionExtension)), kLargestDescriptionBytes);
        // Without a readable description the game is still kept, just with none. One supplied by
        // the caller is never replaced by the file's.
        if (stored.outcome == FileContent::Outcome::Read) described.description = stored.bytes;
    }
    return KeptGames::Keep(KeptGamesFolder(), name, described, why, replacement);
}

}  // namespace bakehouse
