#pragma once
// What "back" closes: the topmost of the offline-gains dialog, the sign-in screen, the open
// menu item's screen, the menu and the shop, each the way its own close button does. On
// the main screen it does nothing.

#include "engine/back_event.hpp"
#include "engine/object.hpp"

namespace bakehouse {

class MenuScreenUI;
class OfflineScreenUI;
class ShopScreenUI;

class BackNavigation : public engine::Component, public engine::BackListener {
public:
    engine::Ref<OfflineScreenUI> offlineScreenUI;
    engine::Ref<MenuScreenUI> menuScreenUI;
    engine::Ref<ShopScreenUI> shopScreenUI;

    void OnBack() override;
};

}  // namespace bakehouse
