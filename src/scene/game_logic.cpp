/*
 * Creates the scene's service and logic objects, then builds the shop and main screen on top of
 * them. Logic components share one root object, and the start-up component receives pointers to
 * the controllers on it. Templates are registered before the screens are built, and the shop comes
 * before the main screen, which takes it as an argument.
 */
#include "scene/game_logic.hpp"

#include "economy/shop_screen_ui_mechanics.hpp"
#include "economy/store_element_controller.hpp"
#include "engine/widgets.hpp"
#include "progress/statistic_element_controller.hpp"
#include "scene/main_screen.hpp"
#include "scene/notification_banner.hpp"
#include "scene/screen_layout.hpp"
#include "scene/shop_canvas.hpp"
#include "scene/shop_rows.hpp"
#include "scene/statistics_rows.hpp"
#include "screens/game_screen_ui_mechanics.hpp"
#include "services/play_services.hpp"
#include "services/save_manager.hpp"
#include "state/application_start.hpp"

namespace bakehouse {

void BuildGameLogicAndScreens(engine::Scene& scene) {
    scene.AddRoot("PlayServices").AddComponent<PlayServices>().enabledSaveGame = true;
    scene.AddRoot("SaveManager").AddComponent<SaveManager>();
    auto& camera = scene.AddRoot("Main Camera").AddComponent<engine::Camera>();

    // The daily canvas later puts its own components on this object too, so it must be created
    // before that builder runs.
    engine::GameObject& logic = scene.AddRoot("UIMechanicsObject");
    auto& mechanics = logic.AddComponent<GameScreenUIMechanics>();
    mechanics.camera = &camera;
    mechanics.ButtonChime = &ui::SceneSound(scene, "CookieAudio", "chime");
    auto& pricing = logic.AddComponent<ShopScreenUIMechanics>();
    pricing.MenuSounds = &ui::SceneSound(scene, "BuyAudio", "buy");

    auto& start = scene.AddRoot("ApplicationStart").AddComponent<ApplicationStart>();
    // The start-up component gets only addresses here; the controllers belong to the logic object
    // and must stay on it.
    start.shopElementController = &logic.AddComponent<ShopElementController>();
    start.upgradeElementController = &logic.AddComponent<UpgradeElementController>();
    start.managerElementController = &logic.AddComponent<ManagerElementController>();
    start.statisticElementController = &logic.AddComponent<StatisticElementController>();

    RegisterShopRowTemplates(scene);
    RegisterStatisticRowTemplate(scene);
    RegisterMainScreenTemplates(scene);
    AddNotificationBanner(scene);
    ShopScreenUI& shop = BuildShopCanvas(scene, pricing);
    // Without a game canvas the main screen is skipped without an error, while everything above is
    // still built.
    if (engine::GameObject* gameCanvas = scene.Find("GameCanvas")) BuildMainScreen(scene, *gameCanvas, mechanics, shop);
}

}  // namespace bakehouse
