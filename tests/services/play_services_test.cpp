/*
 * Drives PlayServices through a fake client that records each request and answers at a later
 * frame. A request goes from the service to the client, its answer comes back through the
 * main-thread queue, and only a frame step delivers it. Sign-in and cloud opening also set static
 * flags in ApplicationStart, which the start-up waits on, so the tests check that failures set
 * them too.
 */
#include "services/play_services.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"
#include "state/application_start.hpp"

namespace bakehouse {
namespace {

using testing::FakeGameServicesClient;
using RequestKind = FakeGameServicesClient::RequestKind;

// The component is set up before scene->Begin(), and the first test expects enabledSaveGame to
// show up in the client's configuration. The client starts signed out; tests that need a signed-in
// player set client->authenticated themselves.
class PlayServicesTest : public testing::GameServicesScene {
protected:
    PlayServices* services = nullptr;

    void SetUp() override {
        GameServicesScene::SetUp();
        services = &scene->AddRoot("PlayServices").AddComponent<PlayServices>();
        services->enabledSaveGame = true;
        scene->Begin();
    }
};

TEST_F(PlayServicesTest, CreationConfiguresAndActivatesTheClient) {
    ASSERT_TRUE(client->configuration);
    EXPECT_TRUE(client->configuration->enableSavedGames);
    EXPECT_TRUE(client->configuration->debugLog);
    EXPECT_TRUE(services->gameObject().dontDestroyOnLoad());
    EXPECT_EQ(PlayServices::Instance(), services);
}

TEST_F(PlayServicesTest, AnAcceptedSignInEndsTheAttemptAndCallsBack) {
    int successes = 0;
    services->SignIn([&] { ++successes; });
    EXPECT_FALSE(ApplicationStart::isSignIn);  // the answer comes at a later frame
    scene->Update();
    EXPECT_TRUE(ApplicationStart::isSignIn);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(client->IsAuthenticated());
    EXPECT_EQ(client->Last(RequestKind::Authenticate)->signInKind, SignInKind::Automatic);
}

TEST_F(PlayServicesTest, ARefusedSignInStillEndsTheAttempt) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Refuse;
    client->answerDelay = 3;
    int successes = 0;
    int errors = 0;
    services->SignIn([&] { ++successes; }, [&](const std::string&) { ++errors; }, SignInKind::ByPlayer);
    // The answer is due at 3 s: at 2.9 s the attempt is still open, and the next 0.1 s ends it.
    Step(2.9);
    EXPECT_FALSE(ApplicationStart::isSignIn);
    Step(0.1);
    EXPECT_TRUE(ApplicationStart::isSignIn);
    // A refusal reaches neither callback. The only sign that the attempt is over is isSignIn, so a
    // caller cannot rely on the error callback to learn of a refusal.
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(client->IsAuthenticated());
    EXPECT_EQ(client->Last(RequestKind::Authenticate)->signInKind, SignInKind::ByPlayer);
}

TEST_F(PlayServicesTest, ASignInThatCannotStartEndsTheAttemptAtOnceAndIsLogged) {
    client->signInAnswer = FakeGameServicesClient::SignInAnswer::Throw;
    std::string reported;
    services->SignIn({}, [&](const std::string& reason) { reported = reason; });
    // No frame has been stepped here: the exception is caught inside SignIn(), which sets the
    // flag, logs and calls the error callback before it returns.
    EXPECT_TRUE(ApplicationStart::isSignIn);
    EXPECT_EQ(reported, "the sign-in service is unreachable");
    EXPECT_EQ(log.Count("Sign-in could not start: the sign-in service is unreachable"), 1);
    services->SignIn();  // without callbacks too
    EXPECT_EQ(log.Count("Sign-in could not start: the sign-in service is unreachable"), 2);
}

TEST_F(PlayServicesTest, SignOutAsksTheClientOnlyWhenSignedIn) {
    services->SignOut();
    EXPECT_EQ(client->Count(RequestKind::SignOut), 0);
    client->authenticated = true;
    services->SignOut();
    EXPECT_EQ(client->Count(RequestKind::SignOut), 1);
    EXPECT_FALSE(client->IsAuthenticated());
}

// The error values add up: 2 is reported when signed out, 8 for a name of nothing but white space,
// and 10 (2 + 8) when both hold.
struct OpenCase {
    const char* name;
    bool authenticated;
    int error;  // reported to the error callback; 0 for no call
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const OpenCase& open, std::ostream* out) {
    *out << '"' << open.name << '"' << (open.authenticated ? " signed in" : " signed out");
}

class OpenCloudSaveTest : public PlayServicesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenCloudSaveTest, ReportsWhatStandsInTheWayAndOpensInEveryCase) {
    const OpenCase& open = GetParam();
    client->authenticated = open.authenticated;
    services->cloudSaveName = open.name;
    services->dataSource = DataSource::ReadNetworkOnly;
    int reported = 0;
    std::optional<RequestStatus> answered;
    services->OpenCloudSave([&](RequestStatus status, SavedGameHandle) { answered = status; },
                            [&](PlayServiceError error) { reported = static_cast<int>(error); });
    EXPECT_EQ(reported, open.error);
    // Any error sets the flag at once, so the start-up does not wait for the cloud. With no error
    // it stays false here, as the answer is still to come.
    EXPECT_EQ(ApplicationStart::isCloudFileReady, open.error != 0);
    // An error does not stop the request: the client is asked to open the saved game in each case,
    // with the name passed on unchanged.
    ASSERT_EQ(client->Count(RequestKind::Open), 1);
    EXPECT_EQ(client->Last(RequestKind::Open)->name, open.name);
    EXPECT_EQ(client->Last(RequestKind::Open)->source, DataSource::ReadNetworkOnly);
    EXPECT_EQ(client->Last(RequestKind::Open)->strategy, ConflictResolutionStrategy::UseLongestPlaytime);
    EXPECT_FALSE(answered);
    scene->Update();
    EXPECT_TRUE(answered);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenCloudSaveTest,
                         ::testing::Values(OpenCase{"Dunkary", true, 0}, OpenCase{"Dunkary", false, 2},
                                           OpenCase{"   ", true, 8}, OpenCase{"", true, 8},
                                           OpenCase{" \t", false, 10}),
                         [](const ::testing::TestParamInfo<OpenCase>& testCase) {
                             // The index is passed along because two cases share the text
                             // SignedIn_Error8, and GoogleTest needs a unique name for each case.
                             return testing::CaseName(testCase.index, std::string(testCase.param.authenticated ? "SignedIn"
                                                                                                       : "SignedOut") +
                                                                      "_Error" + std::to_string(testCase.param.error));
                         });

TEST_F(PlayServicesTest, OpenCloudSaveWithoutAnErrorCallbackStillUnblocksTheStart) {
    // The client is signed out, so there is an error to report but no callback to take it. The
    // flag must be set all the same, or the start-up would go on waiting.
    services->OpenCloudSave({});
    EXPECT_TRUE(ApplicationStart::isCloudFileReady);
    scene->Update();  // an answer to no one is dropped quietly
    EXPECT_EQ(client->Count(RequestKind::Open), 1);
}

}  // namespace
}  // namespace bakehouse
