#pragma once
// The sign-in screen's two buttons.

#include "screens/screen_ui_mechanics.hpp"

namespace bakehouse {

class SignInScreenUI;

class SignInScreenUIMechanics : public ScreenUIMechanics {
public:
    engine::Ref<SignInScreenUI> signInScreenUI;

    // Signs a signed-in player out, and asks the services to sign anyone else in.
    void OnClick_SignIn();
    // Closes the screen.
    void OnClick_StayOffline();
};

}  // namespace bakehouse
