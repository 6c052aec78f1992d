#pragma once
// The sign-in screen: asks a signed-out player to sign in to the game services, and a
// signed-in one whether to sign out. It is opened from the information page.

#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class SignInScreenUI : public ScreenUI {
public:
    engine::Ref<engine::Button> signInButton;
    engine::Ref<engine::Text> signInText;       // the question above the button
    engine::Ref<engine::Text> stayOfflineText;  // the label of the button that closes the screen

    // Every second while open: the question that fits whether the player is signed in,
    // and the closing button's label for what it leaves the player as.
    engine::Routine UpdateScreenUI() override;

    // After a press the button rests until the services have answered and a refresh has
    // shown the question that follows, so a double press cannot undo the first.
    void HoldButtonUntilAnswered();

private:
    enum class Hold { None, AwaitingAnswer, AnswerShown };
    Hold hold_ = Hold::None;
};

}  // namespace bakehouse
