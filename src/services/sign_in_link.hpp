#pragma once
// The quiet link under the main screen's buttons: it shows whether the player is signed
// in to the game services and says what a press will do, sign out or sign in.

#include "engine/object.hpp"
#include "engine/routine.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class GameScreenUI;

class SignInLink : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    engine::Ref<GameScreenUI> gameScreenUI;  // its logout() is the sign-out control

    void Start() override;
    // Signs a signed-in player out, and anyone else in; nothing while an answer is awaited.
    void OnClick();

    static constexpr const char* SIGNED_IN = "Signed in \u00b7 Sign out";
    static constexpr const char* SIGNED_OUT = "Playing offline \u00b7 Sign in";
    static constexpr const char* SIGNING_IN = "Signing in\u2026";

private:
    void Show();
    engine::Routine Refresh();
};

}  // namespace bakehouse
