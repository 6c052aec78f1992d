#pragma once
// The list-row templates of the three shop catalogues: "Prefab/BuyShop1Panel" (bakers),
// "Prefab/ShopUpgradePanel" and "Prefab/ShopManagePanel" (mixers). A row shows the
// entry's name and milestone multiplier, its level and next milestone with a bar, the
// gain of a batch with its icons, and the buy button with the price and its currency.

#include "engine/scene.hpp"

namespace bakehouse {

// Rows are laid out by their list, which sets their width; this is their height.
inline constexpr float kShopRowHeight = 110;

void RegisterShopRowTemplates(engine::Scene& scene);

}  // namespace bakehouse
