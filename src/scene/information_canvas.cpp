#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/ui.hpp"

namespace bakehouse::scene {

engine::Canvas& BuildInformationCanvas(engine::Scene& scene, std::function<void()> onClose,
                                       std::function<void()> onSignIn) {
    const Dialog dialog =
        AddDialog(scene, "InformationCanvas", ITEM_SCREEN_SORT_ORDER, "Information", {500, 720}, std::move(onClose));
    engine::GameObject& window = *dialog.window;
    AddParagraph(window, "About",
                 "Bakehouse is a little bakery that grows while you tap. Tap the big cookie to bake cookies and "
                 "dough.",
                 -DIALOG_HEADER_HEIGHT - 16, 84, 19);
    AddParagraph(window, "HowToPlay",
                 "Mixers make dough and upgrades make every tap count; bakers turn dough into cookies, even "
                 "while the game is closed. Sell shares in the market, claim daily objectives, achievements "
                 "and your login streak, and prestige when your bakery is big for a lasting bonus.",
                 -DIALOG_HEADER_HEIGHT - 112, 196, 17);
    AddParagraph(window, "SignInHelp",
                 "Sign in to keep a copy of your bakery in the cloud and play on from another device.",
                 -DIALOG_HEADER_HEIGHT - 330, 60, 17);
    AddWideButton(window, "OpenSignInButton", "Sign in or out", {0, -DIALOG_HEADER_HEIGHT - 432}, 300,
                  std::move(onSignIn), ui::palette::Dough);
    AddParagraph(window, "CloudFolderHelp",
                 "Playing on several computers? Point --cloud-dir, or the cloud folder in the game's data folder, "
                 "at a folder that a sync tool such as Syncthing shares between them.",
                 -DIALOG_HEADER_HEIGHT - 490, 60, 15);
    AddParagraph(window, "Version", "Version " BAKEHOUSE_VERSION, -DIALOG_HEADER_HEIGHT - 570, 30, 15);
    return *dialog.canvas->GetComponent<engine::Canvas>();
}

}  // namespace bakehouse::scene
