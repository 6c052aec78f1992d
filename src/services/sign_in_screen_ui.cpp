/*
 * Refreshes the sign-in screen once a second while it is viewed and steps the button through its
 * hold: resting after a press, resting one more pass once the answer is shown, then pressable.
 */
#include "services/sign_in_screen_ui.hpp"

#include <string_view>

#include "services/game_services_client.hpp"
#include "services/play_services.hpp"

namespace bakehouse {
namespace {
constexpr std::string_view SignedInQuestion = "You are logged in, log out?";
constexpr std::string_view SignedOutQuestion = "Log in to keep your bakery safe in the cloud?";
constexpr std::string_view StaySignedIn = "Stay logged in";
constexpr std::string_view StayOffline = "Stay offline";

bool AnswerPending() {
    const PlayServices* services = PlayServices::Instance();
    return services && services->IsSigningIn();
}
}  // namespace

void SignInScreenUI::HoldButtonUntilAnswered() {
    hold_ = Hold::AwaitingAnswer;
    if (signInButton) signInButton->interactable = false;
}

// With passes at seconds 0 to 4, a press at 0.2 and the answer at 2.5, the pass at 3 shows the new
// question and the pass at 4 frees the button.
engine::Routine SignInScreenUI::UpdateScreenUI() {
    while (isCanvasCurrentlyViewed) {
        const bool signedIn = GameServices::Client().IsAuthenticated();
        engine::SetText(signInText, std::string(signedIn ? SignedInQuestion : SignedOutQuestion));
        engine::SetText(stayOfflineText, std::string(signedIn ? StaySignedIn : StayOffline));
        // The pass that shows the answer's question keeps the button resting; the next
        // one lets it go.
        if (hold_ == Hold::AnswerShown) {
            hold_ = Hold::None;
            if (signInButton) signInButton->interactable = true;
        } else if (hold_ == Hold::AwaitingAnswer && !AnswerPending()) {
            hold_ = Hold::AnswerShown;
        }
        co_await engine::Wait{1};
    }
}

}  // namespace bakehouse
