#pragma once
// The sign-in screen: asks a signed-out player to sign in to the game services, and a
// signed-in one whether to sign out. It is opened from the information page.

#include "engine/widgets.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

class SignInScreenUI : public ScreenUI {
public:
    engine::Ref<engine::Button> signInButton;
    engine::Ref<engine::Text> signInText;  // the question above the button

    // Every second while open: the question that fits whether the player is signed in.
    engine::Routine UpdateScreenUI() override;
};

}  // namespace bakehouse
