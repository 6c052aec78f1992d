/*
 * Redraws the link's button and label from the current sign-in state, twice a second and after
 * each press it handles, and keeps no state of its own.
 */
#include "services/sign_in_link.hpp"

#include "screens/game_screen_ui.hpp"
#include "services/game_services_client.hpp"
#include "services/play_services.hpp"

namespace bakehouse {
namespace {

// Often enough to follow a sign-in made on the sign-in screen before it closes.
constexpr double kRefreshSeconds = 0.5;

// A scene without services counts as not signing in.
bool SigningIn() {
    const PlayServices* services = PlayServices::Instance();
    return services && services->IsSigningIn();
}

}  // namespace

void SignInLink::Start() { StartCoroutine(Refresh()); }

void SignInLink::OnClick() {
    PlayServices* services = PlayServices::Instance();
    if (!services || services->IsSigningIn()) return;
    if (GameServices::Client().IsAuthenticated()) {
        if (gameScreenUI) gameScreenUI->logout();
    } else {
        services->SignIn({}, {}, SignInKind::ByPlayer);
    }
    // Shows the outcome at once instead of at the next refresh, up to half a second later; a
    // sign-in still pending rests the button here.
    Show();
}

void SignInLink::Show() {
    const bool waiting = SigningIn();
    if (button) button->interactable = !waiting;
    engine::SetText(label, waiting ? SIGNING_IN : GameServices::Client().IsAuthenticated() ? SIGNED_IN : SIGNED_OUT);
}

engine::Routine SignInLink::Refresh() {
    for (;;) {
        Show();
        co_await engine::Wait{kRefreshSeconds};
    }
}

}  // namespace bakehouse
