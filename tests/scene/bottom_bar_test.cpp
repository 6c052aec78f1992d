// A press on the bottom bar always acts, whatever slides over it: the shop's and the menu's
// sheets on their way in or out, an item's screen opening over the menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/shop_screen_ui.hpp"
#include "support/played_scene.hpp"

namespace bakehouse {
namespace {

using BottomBar = testing::PlayedScene;

TEST_F(BottomBar, ASecondPressActsAtAnyMomentOfTheFirstOnesSlide) {
    struct Case {
        std::vector<std::string> before;  // pressed and let settle first
        const char* first;
        const char* second;
        bool menuAfter, shopAfter;
    };
    const Case cases[] = {
        {{}, "ShopButton", "MenuButton", true, false},
        {{}, "MenuButton", "ShopButton", false, true},
        {{}, "ShopButton", "ShopButton", false, false},
        {{}, "MenuButton", "MenuButton", false, false},
        {{"MenuButton"}, "MarketItem", "ShopButton", false, true},
        {{"MenuButton"}, "InformationItem", "MenuButton", false, false},
        {{"ShopButton"}, "ShopButton", "MenuButton", true, false},
        {{"MenuButton"}, "MenuButton", "ShopButton", false, true},
    };
    auto* shop = scene->FindObjectOfType<ShopScreenUI>();
    for (const Case& c : cases) {
        for (const double gap : {0.0, 0.02, 0.05, 0.08, 0.12, 0.18, 0.25, 0.4}) {
            const std::string story = std::string(c.first) + " then " + c.second + " " + std::to_string(gap) + " s later";
            for (const std::string& press : c.before) {
                Tap(press);
                Run(0.6);
            }
            Tap(c.first);
            Step(gap);
            const engine::GameObject* hit =
                scene->input().HitTest(testing::ScreenCentreOf(*scene, *scene->Find(c.second)));
            const std::string landed = hit ? hit->name() : "nothing";
            Tap(c.second);
            Run(0.6);
            EXPECT_EQ(menu->isMenuBeingViewed, c.menuAfter) << story << ", landed on " << landed;
            EXPECT_EQ(shop->isShopBeingViewed, c.shopAfter) << story << ", landed on " << landed;
            // Back to the main screen for the next case.
            if (menu->isMenuBeingViewed) menu->ToggleMenuScreenCanvas(false);
            if (shop->isShopBeingViewed) shop->ToggleShopScreenCanvas();
            Run(0.6);
        }
    }
}

}  // namespace
}  // namespace bakehouse
