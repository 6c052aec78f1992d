/*
 * Checks the sign-in screen from the button press to the text the player reads. The buttons sign
 * in or out through PlayServices, depending on the client's state, and do not touch the question
 * themselves. While the screen is open it reads that state again every second, so a change can
 * take up to one second to show.
 */
#include <gtest/gtest.h>

#include "services/play_services.hpp"
#include "services/sign_in_screen_ui.hpp"
#include "services/sign_in_screen_ui_mechanics.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/game_services_scene.hpp"

namespace bakehouse {
namespace {

using testing::FakeGameServicesClient;
using RequestKind = FakeGameServicesClient::RequestKind;

class SignInScreenTest : public testing::GameServicesScene {
protected:
    SignInScreenUI* screen = nullptr;
    SignInScreenUIMechanics* buttons = nullptr;

    void SetUp() override {
        GameServicesScene::SetUp();
        scene->AddRoot("PlayServices").AddComponent<PlayServices>();
        engine::GameObject& root = scene->AddRoot("SignInCanvas");
        screen = &root.AddComponent<SignInScreenUI>();
        screen->screenCanvas = &root.AddComponent<engine::Canvas>();
        // Hidden at first, so that the first ToggleCanvas() in a test opens the screen.
        screen->screenCanvas->enabled = false;
        screen->signInText = &root.AddChild("Question").AddComponent<engine::Text>();
        buttons = &root.AddComponent<SignInScreenUIMechanics>();
        // Both references point to the same screen and have to be set before a button is pressed.
        buttons->signInScreenUI = screen;
        buttons->screenUI = screen;
        scene->Begin();
    }
    const std::string& Question() const { return screen->signInText->text; }
};

TEST_F(SignInScreenTest, TheQuestionFollowsTheSignInWithinOneSecond) {
    screen->ToggleCanvas();
    EXPECT_NE(Question(), "You are logged in, log out?");
    EXPECT_FALSE(Question().empty());

    buttons->OnClick_SignIn();
    EXPECT_EQ(client->Last(RequestKind::Authenticate)->signInKind, SignInKind::ByPlayer);
    Step(0.1);  // the services answer at the next frame
    ASSERT_TRUE(client->IsAuthenticated());
    // The client is signed in after 0.1 s, but the text waits for the refresh one second after the
    // screen was opened, which the next 0.9 s reaches.
    EXPECT_NE(Question(), "You are logged in, log out?");
    Step(0.9);
    EXPECT_EQ(Question(), "You are logged in, log out?");
}

TEST_F(SignInScreenTest, ASignedInPlayerIsSignedOut) {
    client->authenticated = true;
    screen->ToggleCanvas();
    EXPECT_EQ(Question(), "You are logged in, log out?");
    // The same button serves both ways: with a signed-in client it asks for a sign-out and sends
    // no authentication.
    buttons->OnClick_SignIn();
    EXPECT_EQ(client->Count(RequestKind::SignOut), 1);
    EXPECT_EQ(client->Count(RequestKind::Authenticate), 0);
    Step(1);
    EXPECT_NE(Question(), "You are logged in, log out?");
}

TEST_F(SignInScreenTest, StayingOfflineClosesTheScreenAndItsRefresh) {
    screen->ToggleCanvas();
    buttons->OnClick_StayOffline();
    EXPECT_FALSE(screen->IsScreenCanvasEnabled());
    EXPECT_FALSE(screen->isCanvasCurrentlyViewed);
    // Changed behind the closed screen: a refresh that was still running would pick it up in one
    // of the next two seconds and change the question.
    client->authenticated = true;
    Step(1);
    Step(1);
    EXPECT_NE(Question(), "You are logged in, log out?");
    EXPECT_EQ(client->Count(RequestKind::Authenticate), 0);
}

}  // namespace
}  // namespace bakehouse
