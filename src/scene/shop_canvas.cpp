/*
 * Builds the closed shop: a panel with header, description line, multiplier button and tabs, three
 * scrolling pages of which one is active, and a close button below the panel. The shop screen and
 * the pricing logic point at each other, and the tab group also reports to the pricing logic. Tabs
 * and pages are appended in the order of `Pages`, so one index means the same catalogue in each
 * list.
 */
#include "scene/shop_canvas.hpp"

#include <array>
#include <string>

#include "economy/shop_screen_ui_mechanics.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"
#include "screens/tab_groups.hpp"

namespace bakehouse {
namespace {

using ui::Box;
namespace palette = ui::palette;

// The selected tab is a light pill with an orange label, the others dark plates.
constexpr engine::Color TabPlate = engine::Color::Hex(0x6e4622);
// Used both for the tabs as first built and for the colours given to the tab group, so that the
// two agree.
constexpr engine::Color TabIdle = engine::Color::Hex(0xf0dcc0);

// How one catalogue appears in the shop: the object names of its tab, page and content, and the
// tab's label and icon.
struct PageLook {
    const char* tab;
    const char* label;
    const char* icon;
    const char* page;
    const char* content;  // the catalogue's rows go here
};
// The order counts: it sets the tabs from left to right, and the first entry is the page shown at
// the start.
constexpr std::array<PageLook, 3> Pages{{
    {"ProduceTab", "Bakers", "tab_bakers", "ProducePage", "Content"},
    {"UpgradeTab", "Upgrades", "tab_upgrades", "UpgradePage", "UpgradeContent"},
    {"ManageTab", "Mixers", "tab_mixers", "ManagePage", "ManagerContent"},
}};

// Rows of the panel, from its top edge; the panel starts under the totals.
constexpr float PanelTop = 100;
constexpr float TabsTop = 126;
constexpr float ListTop = 192;
// The list ends at 192 + 516 = 708, 12 above the lower edge of the 720 high panel.
constexpr float ListHeight = 516;

// A sub-header button with a left-aligned label in its child "Text".
engine::Button& AddLineButton(engine::GameObject& panel, std::string name, Box box) {
    // The button component sits on the plate itself and gets no press action here. The label runs
    // from 16 to 8 short of the right edge.
    engine::GameObject& line = ui::Place(panel, std::move(name), box);
    ui::AddPanel(line, palette::Paper, 12);
    ui::AddLabel(line, "Text", "", 15, {16, 0, box.width - 24, box.height}, palette::Chocolate);
    return line.AddComponent<engine::Button>();
}

// `selected` only sets the first look. Its colour pairs must match those BuildShopCanvas gives the
// tab group, or a tab would change its look after the first switch.
TabButton& AddTab(engine::GameObject& row, const PageLook& look, float x, bool selected) {
    const engine::Color tint = selected ? palette::Dough : TabIdle;
    engine::GameObject& tab = ui::Place(row, look.tab, {x, 0, 162, 52});
    ui::AddPanel(tab, selected ? palette::Paper : TabPlate, 12);
    ui::AddLabel(tab, "Label", look.label, 19, {48, 0, 108, 52}, tint, engine::TextAlign::Left, true);
    ui::AddImage(ui::Place(tab, "Icon", {14, 12, 28, 28}), look.icon, tint);
    return tab.AddComponent<TabButton>();
}

}  // namespace

ShopScreenUI& BuildShopCanvas(engine::Scene& scene, ShopScreenUIMechanics& pricing) {
    engine::GameObject& canvasObject = ui::AddCanvas(scene, "ShopCanvas", 10);
    auto& canvas = *canvasObject.GetComponent<engine::Canvas>();
    // Closed means that the canvas is disabled; its objects and the choice of the active page
    // exist already.
    canvas.enabled = false;
    auto& shop = canvasObject.AddComponent<ShopScreenUI>();
    shop.ShopScreenCanvas = &canvas;
    shop.shopScreenUIMechanics = &pricing;
    pricing.shopScreenUI = &shop;
    shop.MenuSounds = &ui::SceneSound(scene, "OpenWindow", "open");
    // The result is dropped on purpose: the call makes sure the scene has a source named
    // "OpenAudio".
    ui::SceneSound(scene, "OpenAudio", "tab");

    // The panel takes every tap that lands on it, so nothing beneath is pressed.
    engine::GameObject& panel = ui::Place(canvasObject, "ShopPanel", {0, PanelTop, 540, 960 - PanelTop - 140});
    ui::AddPanel(panel, palette::Crust, 28);
    shop.ShopHeaderText =
        &ui::AddLabel(panel, "ShopHeaderText", "Shop", 30, {0, 12, 540, 48}, palette::Paper, engine::TextAlign::Center,
                      true);
    // The description button goes in first and the multiplier button second, so they are entries 0
    // and 1 of the list.
    shop.ShopSubHeaderButtons.emplace_back(&AddLineButton(panel, "DescriptionButton", {16, 64, 400, 48}));
    shop.ShopSubHeaderButtons.emplace_back(
        &ui::AddBoxButton(panel, "MultiplierButton", "x1", {426, 64, 98, 48}, [&shop] { shop.ChangeMultiplier(); },
                          palette::Dough));

    engine::GameObject& row = ui::Place(panel, "ShopTabs", {16, TabsTop, 508, 52});
    auto& tabs = row.AddComponent<TabGroup>();
    tabs.shopScreenUIMechanics = &pricing;
    tabs.TabIdleColor = TabIdle;
    tabs.TabActiveColor = palette::Dough;
    tabs.TabIdleBackground = TabPlate;
    tabs.TabActiveBackground = palette::Paper;
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        const PageLook& look = Pages[i];
        // A step of 173 leaves 11 between tabs of 162, and the third ends at 346 + 162 = 508, the
        // width of the row.
        TabButton& tab = AddTab(row, look, 173.0f * static_cast<float>(i), i == 0);
        tab.TabGroup = &tabs;
        shop.ShopTabsButtons.emplace_back(&tab);

        engine::ScrollView& list = ui::AddList(panel, look.page, look.content, {270, -(ListTop + ListHeight / 2)},
                                               {508, ListHeight}, {0, 1});
        // Without padding, the 508 wide list leaves its full width to the shop rows, which are
        // designed for 508.
        list.padding = 0;
        list.spacing = 10;
        list.gameObject().SetActive(i == 0);
        shop.ShopTabs.emplace_back(&list.gameObject());
        tabs.ObjectsToSwap.emplace_back(&list.gameObject());
    }

    // Over the main screen's shop button, which the open shop covers.
    engine::GameObject& close = ui::AddCard(canvasObject, "ShopCloseButton", {286, 846, 230, 88}, palette::Paper,
                                            palette::Dough, 4, 20);
    // The button hangs on the canvas rather than the panel, since the panel ends at 820 and this
    // card starts at 846.
    close.AddComponent<engine::Button>().AddListener([&shop] { shop.ToggleShopScreenCanvas(); });
    ui::AddLabel(close, "Text", "Close", 34, {0, 0, 230, 88}, palette::Dough, engine::TextAlign::Center, true);
    return shop;
}

}  // namespace bakehouse
