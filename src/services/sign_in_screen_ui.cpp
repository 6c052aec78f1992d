#include "services/sign_in_screen_ui.hpp"

#include <string_view>

#include "services/game_services_client.hpp"

namespace bakehouse {
namespace {
constexpr std::string_view SignedInQuestion = "You are logged in, log out?";
constexpr std::string_view SignedOutQuestion = "Log in to keep your bakery safe in the cloud?";
}  // namespace

engine::Routine SignInScreenUI::UpdateScreenUI() {
    while (isCanvasCurrentlyViewed) {
        if (signInText)
            signInText->text = GameServices::Client().IsAuthenticated() ? SignedInQuestion : SignedOutQuestion;
        co_await engine::Wait{1};
    }
}

}  // namespace bakehouse
