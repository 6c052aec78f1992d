/*
 * Builds the sign-in dialog: a paragraph, a button that signs in and a button that stays offline,
 * with the frame's close button wired to the same handler as staying offline. The button listeners
 * hold plain pointers to the mechanics component, so it is created before them and has to outlive
 * them.
 */
#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"
#include "services/sign_in_screen_ui_mechanics.hpp"

namespace bakehouse::scene {

SignInScreenUI& BuildSignInCanvas(engine::Scene& scene) {
    const Dialog dialog = AddDialog(scene, "SignInCanvas", SIGN_IN_SORT_ORDER, "Sign in", {460, 400}, nullptr);
    engine::GameObject& window = *dialog.window;
    auto& screen = dialog.canvas->AddComponent<SignInScreenUI>();
    auto* buttons = &dialog.canvas->AddComponent<SignInScreenUIMechanics>();
    dialog.closeButton->AddListener([buttons] { buttons->OnClick_StayOffline(); });
    buttons->signInScreenUI = &screen;
    buttons->screenUI = &screen;
    ui::UseScreenCanvas(screen, *dialog.canvas);
    screen.signInText = &AddParagraph(window, "SignInText", "", -DIALOG_HEADER_HEIGHT - 24, 100, 22);
    screen.signInButton = &AddWideButton(window, "SignInButton", "Yes", {0, -DIALOG_HEADER_HEIGHT - 180}, 300,
                                         [buttons] { buttons->OnClick_SignIn(); }, ui::palette::Dough);
    engine::Button& stay = AddWideButton(window, "StayOfflineButton", "Stay offline", {0, -DIALOG_HEADER_HEIGHT - 256},
                                         300, [buttons] { buttons->OnClick_StayOffline(); }, ui::palette::Crust);
    // ButtonLabel finds the label by its child name "Text", so the button has to be made with a
    // label that is not empty.
    screen.stayOfflineText = &ui::ButtonLabel(stay);
    return screen;
}

}  // namespace bakehouse::scene
