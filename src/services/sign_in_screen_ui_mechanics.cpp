/*
 * Turns the sign-in screen's two presses into calls on the services and the screen.
 */
#include "services/sign_in_screen_ui_mechanics.hpp"

#include "services/game_services_client.hpp"
#include "services/play_services.hpp"
#include "services/sign_in_screen_ui.hpp"

namespace bakehouse {

void SignInScreenUIMechanics::OnClick_SignIn() {
    PlayServices* services = PlayServices::Instance();
    // Leaves before the hold, so a press in a scene without services does not rest the button.
    if (!services) return;
    if (signInScreenUI) signInScreenUI->HoldButtonUntilAnswered();
    if (GameServices::Client().IsAuthenticated())
        services->SignOut();
    else
        services->SignIn({}, {}, SignInKind::ByPlayer);
}

void SignInScreenUIMechanics::OnClick_StayOffline() {
    if (signInScreenUI) signInScreenUI->ToggleCanvas();
}

}  // namespace bakehouse
