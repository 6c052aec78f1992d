/*
 * Each request is recorded first, its outcome is worked out from the public fields during the
 * call, and only the callback is posted for later. A successful commit therefore changes the
 * stored save at once, while an accepted sign-in takes effect only when its answer runs. Opening a
 * game needs that sign-in to have been answered; reading and committing do not check it. One save
 * is held whatever name is opened, so a commit under one name is read back under another.
 */
#pragma once
// Game services for tests: scripted answers after a chosen delay of engine time, and a
// record of every request. Answers go through the main-thread queue like a real client's.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/game_services_client.hpp"
#include "services/main_thread.hpp"

namespace bakehouse::testing {

class FakeGameServicesClient final : public GameServicesClient {
public:
    enum class SignInAnswer { Accept, Refuse, Throw };
    enum class RequestKind { Authenticate, SignOut, Open, Read, Commit };
    // A member the call has no argument for keeps its default: a Read entry shows
    // ReadCacheOrNetwork although no source was passed.
    struct Request {
        RequestKind kind = RequestKind::Authenticate;
        std::string name = {};  // of the saved game
        SignInKind signInKind = SignInKind::Automatic;
        DataSource source = DataSource::ReadCacheOrNetwork;
        ConflictResolutionStrategy strategy = ConflictResolutionStrategy::UseLongestPlaytime;
        std::string description = {};
        std::vector<std::uint8_t> bytes = {};
    };

    SignInAnswer signInAnswer = SignInAnswer::Accept;
    // Read when a request is made, so a change leaves answers already posted as they are.
    double answerDelay = 0;  // engine seconds before each answer
    // Like the two below, stays in force for every later request until the test clears it.
    std::optional<RequestStatus> openFailure;
    std::optional<RequestStatus> readFailure;
    std::optional<RequestStatus> commitFailure;
    bool authenticated = false;
    // What the saved game holds; nothing when it was never committed.
    std::optional<std::vector<std::uint8_t>> cloudBytes;
    std::string cloudDescription;
    std::optional<ClientConfiguration> configuration;
    std::vector<Request> requests;

    int Count(RequestKind kind) const {
        int count = 0;
        for (const Request& request : requests) count += request.kind == kind ? 1 : 0;
        return count;
    }
    // Points into `requests`, so the next recorded request may leave it dangling; null when there
    // is no such request.
    const Request* Last(RequestKind kind) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    void Activate(const ClientConfiguration& active) override { configuration = active; }

    void Authenticate(SignInKind kind, AuthenticateCallback done) override {
        requests.push_back({.kind = RequestKind::Authenticate, .signInKind = kind});
        // Thrown after the request is recorded, so it still counts, and `done` is never called.
        if (signInAnswer == SignInAnswer::Throw) throw std::runtime_error("the sign-in service is unreachable");
        const bool accept = signInAnswer == SignInAnswer::Accept;
        // Holds `this`, so the client must still exist when the answer runs; the other answers
        // hold only their own values.
        Answer([this, accept, done = std::move(done)] {
            authenticated = accept;
            if (done) done(accept);
        });
    }

    bool IsAuthenticated() const override { return authenticated; }

    void SignOut() override {
        requests.push_back({.kind = RequestKind::SignOut});
        // Immediate, so a sign-in answer still pending can set it back to true.
        authenticated = false;
    }

    void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                             ConflictResolutionStrategy strategy, OpenCallback done) override {
        requests.push_back({.kind = RequestKind::Open, .name = name, .source = source, .strategy = strategy});
        RequestStatus status = openFailure.value_or(RequestStatus::Success);
        // Being signed out wins over `openFailure`, whatever status that holds.
        if (!authenticated) status = RequestStatus::AuthenticationError;
        SavedGameHandle game;
        if (status == RequestStatus::Success) game = std::make_shared<SavedGame>(SavedGame{name, cloudDescription});
        Answer([status, game, done = std::move(done)] {
            if (done) done(status, game);
        });
    }

    void ReadBinaryData(const SavedGameHandle& game, ReadCallback done) override {
        requests.push_back({.kind = RequestKind::Read, .name = game ? game->name : ""});
        const RequestStatus status = readFailure.value_or(RequestStatus::Success);
        std::vector<std::uint8_t> bytes;
        // A game never committed reads as Success with no bytes; a failure also gives none, so
        // only the status tells them apart.
        if (status == RequestStatus::Success && cloudBytes) bytes = *cloudBytes;
        Answer([status, bytes = std::move(bytes), done = std::move(done)] {
            if (done) done(status, bytes);
        });
    }

    void CommitUpdate(const SavedGameHandle& game, const SavedGameUpdate& update, std::vector<std::uint8_t> bytes,
                      CommitCallback done) override {
        // Copies `bytes` before the move below empties them; a commit that fails is recorded with
        // its bytes too.
        requests.push_back(
            {.kind = RequestKind::Commit, .name = game ? game->name : "", .description = update.description, .bytes = bytes});
        const RequestStatus status = commitFailure.value_or(RequestStatus::Success);
        // A failed commit hands back the caller's handle and leaves the stored save untouched.
        SavedGameHandle committed = game;
        if (status == RequestStatus::Success) {
            cloudBytes = std::move(bytes);
            cloudDescription = update.description;
            committed = std::make_shared<SavedGame>(SavedGame{game ? game->name : "", update.description});
        }
        Answer([status, committed, done = std::move(done)] {
            if (done) done(status, committed);
        });
    }

private:
    template <typename Callback>
    void Answer(Callback callback) {
        // A delay of 0 is posted as well, never called directly from here.
        PostToMainThread(std::move(callback), answerDelay);
    }
};

}  // namespace bakehouse::testing
