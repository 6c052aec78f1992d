/*
 * Exercises a game services client that keeps saved games as files in a folder, checking both the
 * answers it gives and the files it leaves. Each test builds a client, activates it and then signs
 * in, opens, reads or commits through the fixture's helpers. Those helpers turn callback requests
 * into return values by stepping the scene's frames, and expect that no answer comes inside the
 * call itself. Serving a request needs a sign-in first, and a read or commit needs the handle that
 * an open returned. Several tests put files into the folder directly, in the place of another
 * device or a sync tool.
 */
#include "services/local_game_services_client.hpp"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "state/durable_file.hpp"
#include "state/kept_games.hpp"
#include "state/save_codec.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a missing file shows up as a failed comparison with the expected text and not as an
// exception.
std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LocalClientTest : public testing::SceneFixture {
protected:
    testing::TempFolder cloudFolder;

    void SetUp() override {
        SceneFixture::SetUp();
        scene->Begin();
    }

    static ClientConfiguration SavedGamesOn() { return {.enableSavedGames = true, .debugLog = true}; }

    // Asks and waits one frame for the answer, which never comes inside the call.
    bool SignIn(LocalGameServicesClient& client, SignInKind kind) {
        // The optional tells "no answer yet" from an answer of false: the two expectations below
        // test whether a value is present, not what it is.
        std::optional<bool> answer;
        // The callback writes to a local by reference, so it has to run before this helper
        // returns. The same holds for the other helpers.
        client.Authenticate(kind, [&](bool success) { answer = success; });
        EXPECT_FALSE(answer);
        scene->Update();
        EXPECT_TRUE(answer);
        // A missing answer has already failed the expectation above; value_or keeps the test from
        // reading an empty optional and counts it as a refused sign-in.
        return answer.value_or(false);
    }
    // Steps one frame between asking and returning. If no answer has come by then, the result is
    // InternalError with a null handle, so a caller has to check the status before it uses the
    // handle.
    std::pair<RequestStatus, SavedGameHandle> Open(LocalGameServicesClient& client, const std::string& name) {
        std::optional<std::pair<RequestStatus, SavedGameHandle>> answer;
        client.OpenWithAutomaticConflictResolution(name, DataSource::ReadCacheOrNetwork,
                                                   ConflictResolutionStrategy::UseLongestPlaytime,
                                                   [&](RequestStatus status, SavedGameHandle game) {
                                                       answer.emplace(status, game);
                                                   });
        EXPECT_FALSE(answer);
        scene->Update();
        return answer.value_or(std::pair{RequestStatus::InternalError, nullptr});
    }
    // Like Open, a missing answer reads as InternalError, here with no bytes. Success with no
    // bytes is a different result: it means the saved game was never committed.
    std::pair<RequestStatus, std::vector<std::uint8_t>> Read(LocalGameServicesClient& client,
                                                             const SavedGameHandle& game) {
        std::optional<std::pair<RequestStatus, std::vector<std::uint8_t>>> answer;
        client.ReadBinaryData(game, [&](RequestStatus status, std::vector<std::uint8_t> bytes) {
            answer.emplace(status, std::move(bytes));
        });
        EXPECT_FALSE(answer);
        scene->Update();
        return answer.value_or(std::pair{RequestStatus::InternalError, std::vector<std::uint8_t>{}});
    }
    // When given, replaces is the fingerprint of the bytes the caller believes are in the saved
    // game, and the commit is refused if others are there. Left out, the commit goes ahead over
    // whatever an earlier commit wrote.
    RequestStatus Commit(LocalGameServicesClient& client, const SavedGameHandle& game, const std::string& description,
                         std::vector<std::uint8_t> bytes, std::optional<std::uint64_t> replaces = {}) {
        std::optional<RequestStatus> answer;
        client.CommitUpdate(game, {description, replaces}, std::move(bytes),
                            [&](RequestStatus status, SavedGameHandle) { answer = status; });
        EXPECT_FALSE(answer);
        Step(0);  // its write ends on the save writer's thread, and the answer comes at the next frame
        Step(0);
        return answer.value_or(RequestStatus::InternalError);
    }
};

TEST_F(LocalClientTest, SavedGamesAreFilesWithTheirDescriptionBeside) {
    // Nothing here creates "sync", so the files found in it further down show that the client
    // makes its own folder.
    LocalGameServicesClient client(cloudFolder.path() / "sync");
    client.Activate(SavedGamesOn());
    ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
    EXPECT_TRUE(client.IsAuthenticated());

    auto [opened, game] = Open(client, "Dunkary");
    ASSERT_EQ(opened, RequestStatus::Success);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->name, "Dunkary");
    // A saved game that was opened but never committed is no error: it reads as Success with no
    // bytes.
    const auto [neverCommitted, none] = Read(client, game);
    EXPECT_EQ(neverCommitted, RequestStatus::Success);
    EXPECT_TRUE(none.empty());

    ASSERT_EQ(Commit(client, game, "Last save : 12/23/2026 3:04:05 PM", {1, 2, 3}), RequestStatus::Success);
    // The save file holds the payload byte for byte, with nothing added before or after. The
    // escapes are the characters of value 1, 2 and 3; a zero byte would end the literal early, so
    // the payload has none.
    EXPECT_EQ(Content(cloudFolder.path() / "sync" / "Dunkary.save"), std::string("\1\2\3"));
    EXPECT_EQ(Content(cloudFolder.path() / "sync" / "Dunkary.description"), "Last save : 12/23/2026 3:04:05 PM");

    // Assigns into the two names bound above, which works because they were not declared const.
    // The description is then checked on a handle opened after the commit.
    std::tie(opened, game) = Open(client, "Dunkary");
    EXPECT_EQ(game->description, "Last save : 12/23/2026 3:04:05 PM");
    EXPECT_EQ(Read(client, game).second, (std::vector<std::uint8_t>{1, 2, 3}));
}

// Two computers on one synced folder: a commit decided over what it read never writes over
// what the other committed in the meantime.
TEST_F(LocalClientTest, ACommitOverBytesAnotherDeviceReplacedSinceIsRefused) {
    LocalGameServicesClient client(cloudFolder.path() / "sync");
    client.Activate(SavedGamesOn());
    ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
    const auto [opened, game] = Open(client, "Dunkary");
    ASSERT_EQ(opened, RequestStatus::Success);
    const fs::path copy = cloudFolder.path() / "sync" / "Dunkary.save";
    const std::vector<std::uint8_t> ours{1, 2, 3}, theirs{4, 5, 6};

    // Never committed: decided over no bytes.
    ASSERT_EQ(Commit(client, game, "first", ours, KeptGames::Fingerprint({})), RequestStatus::Success);
    // Replaces the save behind the client's back, as a sync tool would. The description file is
    // left alone, which is why "first" is still expected after the refused commit.
    ASSERT_TRUE(ReplaceFileDurably(copy, theirs));
    // The fingerprint is that of {1, 2, 3} but the file now holds {4, 5, 6}, so the commit is
    // refused and neither the save nor its description changes.
    EXPECT_EQ(Commit(client, game, "over ours", {7, 8, 9}, KeptGames::Fingerprint(ours)), RequestStatus::InternalError);
    EXPECT_EQ(Content(copy), std::string("\4\5\6")) << "the other device's commit stays";
    EXPECT_EQ(Content(cloudFolder.path() / "sync" / "Dunkary.description"), "first");
    // The same payload goes through once the fingerprint names the bytes that are really there.
    EXPECT_EQ(Commit(client, game, "over theirs", {7, 8, 9}, KeptGames::Fingerprint(theirs)), RequestStatus::Success);
    // The escapes are octal: \7, \10 and \11 are the bytes 7, 8 and 9.
    EXPECT_EQ(Content(copy), std::string("\7\10\11"));
}

TEST_F(LocalClientTest, TheDefaultCloudFolderLiesBesideTheSaves) {
    LocalGameServicesClient client;
    client.Activate(SavedGamesOn());
    // With no folder given, the client settles on "cloud" under the fixture's data folder, and
    // reports it before any sign-in.
    EXPECT_EQ(client.CloudFolder(), dataFolder.path() / "cloud");
    ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
    EXPECT_TRUE(fs::is_directory(dataFolder.path() / "cloud"));
}

TEST_F(LocalClientTest, SignInFailsWhenTheFolderCannotBeUsed) {
    // A path below a regular file can never become a directory, whatever rights the user has, so
    // this case also fails as intended when the tests run as root.
    const fs::path notAFolder = cloudFolder.path() / "file";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // client looks at the path.
    std::ofstream(notAFolder) << "x";
    LocalGameServicesClient client(notAFolder / "cloud");
    client.Activate(SavedGamesOn());
    EXPECT_FALSE(SignIn(client, SignInKind::ByPlayer));
    EXPECT_FALSE(client.IsAuthenticated());
}

TEST_F(LocalClientTest, ASignOutIsRememberedUntilThePlayerSignsInAgain) {
    {
        // The inner scope destroys this client, so the next one can know of the sign-out only from
        // something kept outside the object.
        LocalGameServicesClient client(cloudFolder.path());
        client.Activate(SavedGamesOn());
        ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
        client.SignOut();
        EXPECT_FALSE(client.IsAuthenticated());
    }
    LocalGameServicesClient nextStart(cloudFolder.path());
    nextStart.Activate(SavedGamesOn());
    // The remembered sign-out blocks only the automatic sign-in. One asked for by the player
    // succeeds and also clears the memory, which the third client shows by signing in
    // automatically again.
    EXPECT_FALSE(SignIn(nextStart, SignInKind::Automatic));
    EXPECT_TRUE(SignIn(nextStart, SignInKind::ByPlayer));
    LocalGameServicesClient startAfter(cloudFolder.path());
    startAfter.Activate(SavedGamesOn());
    EXPECT_TRUE(SignIn(startAfter, SignInKind::Automatic));
}

TEST_F(LocalClientTest, RequestsFailWithAStatusWhenTheyCannotBeServed) {
    LocalGameServicesClient client(cloudFolder.path());
    client.Activate(SavedGamesOn());
    EXPECT_EQ(Open(client, "Dunkary").first, RequestStatus::AuthenticationError);

    ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
    // The name becomes part of a file name, so blank names, names with a separator and the dot
    // names are refused before they could reach another folder.
    for (const char* name : {"", "  ", "../Dunkary", "a/b", "..", "."}) EXPECT_EQ(Open(client, name).first, RequestStatus::BadInputError) << name;

    // The handle is taken while signed in and outlives the sign-out. Holding one is not enough:
    // the read and the commit below are still refused.
    const SavedGameHandle game = Open(client, "Dunkary").second;
    client.SignOut();
    EXPECT_EQ(Read(client, game).first, RequestStatus::AuthenticationError);
    EXPECT_EQ(Commit(client, game, "d", {1}), RequestStatus::AuthenticationError);
    // The refused commit must not leave a file either, not only answer with an error.
    EXPECT_FALSE(fs::exists(cloudFolder.path() / "Dunkary.save"));

    // Has to be a sign-in by the player, since the sign-out above makes an automatic one fail.
    ASSERT_TRUE(SignIn(client, SignInKind::ByPlayer));
    // Something that is no saved game goes into conflicts as it is, and the saved game reads
    // as never committed.
    fs::create_directory(cloudFolder.path() / "Dunkary.save");
    EXPECT_EQ(Read(client, game), std::pair(RequestStatus::Success, std::vector<std::uint8_t>{}));
    EXPECT_TRUE(fs::is_directory(cloudFolder.path() / "conflicts" / "Dunkary.not-a-save-1.save"));
    // With the directory moved away, the name is free again and the same handle can be committed
    // to.
    EXPECT_EQ(Commit(client, game, "d", {1}), RequestStatus::Success);

    LocalGameServicesClient disabled(cloudFolder.path());
    // Turning saved games off does not stop the sign-in; it is the open that fails, and with
    // InternalError, not AuthenticationError.
    disabled.Activate({.enableSavedGames = false});
    ASSERT_TRUE(SignIn(disabled, SignInKind::Automatic));
    EXPECT_EQ(Open(disabled, "Dunkary").first, RequestStatus::InternalError);
}

TEST_F(LocalClientTest, OpeningTheSavedGameSettlesTheCopiesASyncToolLeft) {
    LocalGameServicesClient client(cloudFolder.path());
    client.Activate(SavedGamesOn());
    ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
    // The two games are chosen so that neither continues the other: ours has play time 60 and 50
    // taps, the copy has 90 and 20. The longer play time wins, and the loser has to be kept, as
    // its taps are not contained in the winner.
    SaveData shorter;
    shorter.playTimeLocal = 60;
    shorter.statisticElements = std::vector<StatisticElementPtr>{std::make_shared<StatisticElement>(0, "taps", 50)};
    ASSERT_EQ(Commit(client, Open(client, "Dunkary").second, "Last save : shorter", EncodeSaveData(shorter)),
              RequestStatus::Success);
    // The other computer's game, which Syncthing kept beside ours.
    SaveData longer;  // fewer taps: a game of its own, not ours played on
    longer.playTimeLocal = 90;
    longer.statisticElements = std::vector<StatisticElementPtr>{std::make_shared<StatisticElement>(0, "taps", 20)};
    // Follows the pattern Syncthing uses for conflict copies: the file's own name,
    // "sync-conflict", date, time and a device id. The open has to recognise it as a copy of
    // "Dunkary".
    const std::string copy = "Dunkary.sync-conflict-20261224-183000-ABCDEF7";
    // Pointer and size come from two separate encodings, which both live until the end of the
    // statement. This relies on the same record encoding to the same bytes each time.
    std::ofstream(cloudFolder.path() / (copy + ".save"), std::ios::binary)
        .write(reinterpret_cast<const char*>(EncodeSaveData(longer).data()),
               static_cast<std::streamsize>(EncodeSaveData(longer).size()));
    std::ofstream(cloudFolder.path() / (copy + ".description")) << "Last save : longer";

    const auto [opened, game] = Open(client, "Dunkary");
    ASSERT_EQ(opened, RequestStatus::Success);
    EXPECT_EQ(game->description, "Last save : longer");
    const auto read = DecodeSaveData(Read(client, game).second);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playTimeLocal, 90);
    const auto kept = KeptGames::List(cloudFolder.path() / "conflicts");
    ASSERT_EQ(kept.size(), 1u);
    // The loser's description moves along with its save under the same base name, so a kept game
    // can still be told apart.
    EXPECT_EQ(Content(fs::path(kept.front()).replace_extension(".description")), "Last save : shorter");
    // The copy leaves the folder once it is settled, so a later open does not find it again.
    EXPECT_FALSE(fs::exists(cloudFolder.path() / (copy + ".save")));
}

// What a sync tool watching the folder sees of a commit: only names it ignores are ever
// written to, and the description reaches its name before the save does.
TEST_F(LocalClientTest, ACommitWritesTheDescriptionFirstAndHalfWrittenFilesOnlyUnderIgnoredNames) {
    LocalGameServicesClient client(cloudFolder.path());
    client.Activate(SavedGamesOn());
    ASSERT_TRUE(SignIn(client, SignInKind::Automatic));
    const SavedGameHandle game = Open(client, "Dunkary").second;
    // This commit comes before the watch starts, so both files already exist and the events seen
    // below belong to the second commit alone.
    ASSERT_EQ(Commit(client, game, "first", {1}), RequestStatus::Success);

    // Non-blocking, so that the read loop ends with an error once the queue is empty instead of
    // waiting for further events.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_CREATE and IN_MODIFY report the names that are written to, IN_MOVED_TO the name a rename
    // ends at. The loop below sorts the events into two lists by that difference.
    ASSERT_GE(inotify_add_watch(watch, cloudFolder.path().c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
    ASSERT_EQ(Commit(client, game, "second", {1, 2}), RequestStatus::Success);
    std::vector<std::string> writtenTo;
    std::vector<std::string> arrived;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment and not
    // just that of char.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            (event->mask & IN_MOVED_TO ? arrived : writtenTo).push_back(event->len ? event->name : "");
            // Events vary in size: len counts the name with its padding and is zero when there is
            // no name, so the next event starts right after both parts.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    for (const std::string& name : writtenTo) EXPECT_TRUE(name.starts_with(".syncthing.")) << name;
    // Exactly two renames, in this order.
    EXPECT_EQ(arrived, (std::vector<std::string>{"Dunkary.description", "Dunkary.save"}));
}

TEST_F(LocalClientTest, SigningInRemovesOnlyTheGamesOwnStaleTemporaryFilesFromTheCloudFolder) {
    const fs::path folder = cloudFolder.path();
    fs::create_directories(folder / "conflicts");
    // The stream is closed before the time is set back; closing it later would flush the text and
    // make the file new again.
    const auto file = [&](const fs::path& path, int ageSeconds) {
        std::ofstream(path) << "half written";
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    const fs::path stale = folder / ".syncthing.Dunkary.save.bakehouse.tmp-4242-7";
    const fs::path staleKept = folder / "conflicts" / ".syncthing.Dunkary.1.save.bakehouse.tmp-4242-8";
    const fs::path writing = folder / ".syncthing.Dunkary.save.bakehouse.tmp-4243-1";  // another copy, just now
    const fs::path syncTools = folder / ".syncthing.Dunkary.save.tmp";                  // Syncthing's own
    const fs::path players = folder / "notes.tmp-1";
    // The ages pin the limit from both sides: files of 120 and 3600 seconds go, one of 5 seconds
    // stays because another running copy may still be writing it. The last two are an hour old and
    // stay because of their names alone.
    file(stale, 120);
    file(staleKept, 3600);
    file(writing, 5);
    file(syncTools, 3600);
    file(players, 3600);
    LocalGameServicesClient client(folder);
    client.Activate({.enableSavedGames = true});
    ASSERT_TRUE(SignIn(client, SignInKind::ByPlayer));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleKept));
    for (const fs::path& kept : {writing, syncTools, players}) EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace
}  // namespace bakehouse
