/*
 * Builds the frame of a screen with tabs: backdrop, window, title band, tab row and one page per
 * tab. A caller makes the closed canvas first, puts its screen component on it, then has the frame
 * built, which registers the pages with the screen. The returned TabbedScreen only points at
 * objects the scene holds; its tabs and pages share one index order, which the tab group and the
 * page lists build on.
 */
#include "scene/tabbed_screen.hpp"

#include "engine/audio.hpp"
#include "engine/widgets.hpp"
#include "scene/screen_layout.hpp"

namespace bakehouse {

namespace {

// The height holds the stack below: 92 of header, 16, 58 of tabs, 12 and a page of 616 make 794,
// leaving 14 at the bottom.
constexpr engine::Vec2 WINDOW_SIZE{500, 808};
constexpr float HEADER_HEIGHT = 92;
constexpr engine::Vec2 TAB_SIZE{228, 58};
constexpr engine::Vec2 TOP{0.5f, 1};

}  // namespace

engine::GameObject& AddScreenCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::GameObject& canvas = ui::AddCanvas(scene, std::move(name), sortOrder);
    // Only the Canvas component is switched off; the object itself is not deactivated.
    canvas.GetComponent<engine::Canvas>()->enabled = false;
    return canvas;
}

TabbedScreen AddTabbedFrame(engine::GameObject& canvas, ScreenUI& screen, const std::string& title,
                            const std::vector<TabLook>& tabs) {
    // The canvas must already belong to a scene.
    engine::Scene& scene = *canvas.scene();
    ui::UseScreenCanvas(screen, canvas);
    // The tab groups play the sound they find on "OpenAudio".
    ui::SceneSound(scene, "OpenAudio", "tab");

    ui::AddBackdrop(canvas, true);

    // The window fills the screen above the bottom bar.
    const float windowY = ui::BOTTOM_BAR_HEIGHT / 2;
    // Four pixels lower than the window and added before it, so just its lower edge shows.
    engine::GameObject& shadow = ui::Add(canvas, "Shadow", {0, windowY - 4}, WINDOW_SIZE);
    ui::AddPanel(shadow, engine::Color::Hex(0x2b1709, 0.35f), 30);
    engine::GameObject& window = ui::Add(canvas, "Window", {0, windowY}, WINDOW_SIZE);
    ui::AddPanel(window, ui::palette::Cream, 30);

    engine::GameObject& header =
        ui::Add(window, "Header", {0, -HEADER_HEIGHT / 2}, {WINDOW_SIZE.x, HEADER_HEIGHT}, TOP);
    // The corners have a radius of 30; the strip added next is 32 tall, enough to cover both lower
    // curves.
    ui::AddPanel(header, ui::palette::Crust, 30);
    // Squares the band's lower corners, so it reads as the top of the window.
    ui::AddPanel(ui::Add(header, "Edge", {0, 16}, {WINDOW_SIZE.x, 32}, {0.5f, 0}), ui::palette::Crust, 0);
    engine::Text& caption = ui::AddText(header, "Title", title, 34, {0, 4}, {360, 50}, ui::palette::Cream);
    caption.bold = true;
    ui::AddButton(header, "CloseButton", "X", {-46, 0}, {56, 56}, [&screen] { screen.ToggleCanvas(); },
                  ui::palette::Dough, {1, 0.5f});

    TabbedScreen frame{&canvas, &window, &header, nullptr, {}, {}};
    const float tabsTop = -HEADER_HEIGHT - 16;
    frame.tabRow = &ui::Add(window, "Tabs", {0, tabsTop - TAB_SIZE.y / 2}, {TAB_PAGE_SIZE.x, TAB_SIZE.y}, TOP);
    const float spacing = TAB_PAGE_SIZE.x / static_cast<float>(tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Centre of the tab's equal share of the row, measured from the row's middle. Two tabs get
        // 238 each and sit at -119 and 119, each 226 wide with 12 between them.
        const float x = spacing * (static_cast<float>(i) + 0.5f) - TAB_PAGE_SIZE.x / 2;
        const engine::Color tint = i == 0 ? ui::palette::Dough : ui::palette::Greyed;
        const float width = spacing - 12;
        engine::GameObject& tab = ui::Add(*frame.tabRow, tabs[i].label + "Tab", {x, 0}, {width, TAB_SIZE.y});
        ui::AddPanel(tab, ui::palette::Paper, 18);
        // The icon sits at the left end; the label is centred in the rest.
        const float labelLeft = -width / 2 + 48;
        const float labelRight = width / 2 - 8;
        // Added before the icon, because TabbedScreen promises the label as child 0 and the icon
        // as child 1.
        engine::Text& label = ui::AddText(tab, "Label", tabs[i].label, 19, {(labelLeft + labelRight) / 2, 0},
                                          {labelRight - labelLeft, 40}, tint);
        label.bold = true;
        ui::AddImage(ui::Add(tab, "Icon", {-width / 2 + 28, 0}, {28, 28}), tabs[i].icon, tint);
        frame.tabs.push_back(&tab);
    }

    const float pagesTop = tabsTop - TAB_SIZE.y - 12;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::GameObject& page =
            ui::Add(window, tabs[i].label + "Page", {0, pagesTop - TAB_PAGE_SIZE.y / 2}, TAB_PAGE_SIZE, TOP);
        // The first page alone starts active, matching the first tab's active tint above.
        page.SetActive(i == 0);
        screen.menuTabs.emplace_back(&page);
        frame.pages.push_back(&page);
    }
    return frame;
}

engine::ScrollView& AddPageList(engine::GameObject& page, std::string name, std::string contentName, float height,
                                float spacing) {
    // The offset from the page's centre lines the list up with the page's top. A height of 500
    // gives 58, and 58 + 250 = 308, half of 616.
    engine::ScrollView& list = ui::AddList(page, std::move(name), std::move(contentName),
                                           {0, (TAB_PAGE_SIZE.y - height) / 2}, {TAB_PAGE_SIZE.x, height});
    list.spacing = spacing;
    list.padding = 4;
    return list;
}

}  // namespace bakehouse
