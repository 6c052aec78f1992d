/*
 * Goes through the layers from front to back and stops at the first open one, so one press closes
 * one layer.
 */
#include "screens/back_navigation.hpp"

#include "economy/offline_screen_ui.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"

namespace bakehouse {

void BackNavigation::OnBack() {
    if (OfflineScreenUI* offline = offlineScreenUI.get();
        offline && offline->OfflineScreenCanvas && offline->OfflineScreenCanvas->enabled) {
        offline->CloseOfflineCanvas();
        return;
    }
    if (menuScreenUI && menuScreenUI->CloseTopmost()) return;
    // The call is a toggle and would open a closed shop, hence the test.
    if (shopScreenUI && shopScreenUI->isShopBeingViewed) shopScreenUI->ToggleShopScreenCanvas();
}

}  // namespace bakehouse
