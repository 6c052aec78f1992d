#pragma once
// The shop's canvas over the main screen: its header, the description line and the
// multiplier button, the tab row and the three scrolling pages whose contents
// ("Content", "UpgradeContent", "ManagerContent") hold the catalogue rows.

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "screens/shop_screen_ui.hpp"

namespace bakehouse {

class ShopScreenUIMechanics;

// Builds the canvas (closed) and its ShopScreenUI, wired to the pricing logic.
ShopScreenUI& BuildShopCanvas(engine::Scene& scene, ShopScreenUIMechanics& pricing);

}  // namespace bakehouse
