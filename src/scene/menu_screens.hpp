#pragma once
// The canvases that the menu and the start-up open: the cookie market, prestige, the
// information page, the sign-in screen and the offline-gains dialog. Each is built closed;
// `onClose` is what its close button does (through the menu for the menu's items).

#include <functional>

#include "economy/cookie_market_screen_ui.hpp"
#include "economy/offline_screen_ui.hpp"
#include "economy/prestige_screen_ui.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "screens/settings_screen_ui.hpp"
#include "services/sign_in_screen_ui.hpp"

namespace bakehouse {
class AdManager;
}

namespace bakehouse::scene {

// Drawing order of the canvases over the main screen (0) and the shop (10).
inline constexpr int MENU_SORT_ORDER = 15;
inline constexpr int ITEM_SCREEN_SORT_ORDER = 20;
inline constexpr int SIGN_IN_SORT_ORDER = 30;
inline constexpr int OFFLINE_SORT_ORDER = 40;

CookieMarketScreenUI& BuildMarketCanvas(engine::Scene& scene, std::function<void()> onClose);
PrestigeScreenUI& BuildPrestigeCanvas(engine::Scene& scene, std::function<void()> onClose);
// The information page: what the game is, how to play, the version, and the way to the
// sign-in screen.
engine::Canvas& BuildInformationCanvas(engine::Scene& scene, std::function<void()> onClose,
                                       std::function<void()> onSignIn);
SignInScreenUI& BuildSignInCanvas(engine::Scene& scene);
// Number notation, reduced motion, the sound switches, and the save's export and import;
// opened from the information page.
SettingsScreenUI& BuildSettingsCanvas(engine::Scene& scene);
// The dialog, with its "Double!" button bound to `offers`.
OfflineScreenUI& BuildOfflineCanvas(engine::Scene& scene, AdManager& offers);

}  // namespace bakehouse::scene
