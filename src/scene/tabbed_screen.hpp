#pragma once
// The frame shared by the screens with pages: a dimmed backdrop over the main screen but
// its bottom bar, a cream window with a title band and a close button, a row of tabs and
// one page per tab. The screen opens on its first page.

#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "scene/ui.hpp"
#include "screens/screen_ui.hpp"

namespace bakehouse {

struct TabLook {
    std::string label;
    std::string icon;  // a white sprite, tinted by the tab group
};

struct TabbedScreen {
    engine::GameObject* canvas;
    engine::GameObject* window;
    engine::GameObject* header;  // the title band
    engine::GameObject* tabRow;
    std::vector<engine::GameObject*> tabs;   // child 0 the label, child 1 the icon
    std::vector<engine::GameObject*> pages;  // the screen's pages, in tab order
};

// A root canvas, closed at start, named `name`.
engine::GameObject& AddScreenCanvas(engine::Scene& scene, std::string name, int sortOrder);

// Builds the frame inside `canvas` and wires `screen`: its canvas, its sound, its pages.
TabbedScreen AddTabbedFrame(engine::GameObject& canvas, ScreenUI& screen, const std::string& title,
                            const std::vector<TabLook>& tabs);

// Size of a page, below the title band and the tabs.
inline constexpr engine::Vec2 TAB_PAGE_SIZE{476, 616};

// A list of rows across the page from its top, `height` tall, its rows `spacing` apart;
// `contentName` names the object that holds the rows.
engine::ScrollView& AddPageList(engine::GameObject& page, std::string name, std::string contentName, float height,
                                float spacing);

// The tab group of a screen: `groupField` is the buttons' reference to their group.
template <typename Group, typename Button>
Group& AddTabGroup(const TabbedScreen& frame, engine::Ref<Group> Button::*groupField) {
    Group& group = frame.tabRow->AddComponent<Group>();
    group.TabIdleColor = ui::palette::Greyed;
    group.TabActiveColor = ui::palette::Dough;
    for (engine::GameObject* page : frame.pages) group.ObjectsToSwap.emplace_back(page);
    for (engine::GameObject* tab : frame.tabs) tab->AddComponent<Button>().*groupField = &group;
    return group;
}

}  // namespace bakehouse
