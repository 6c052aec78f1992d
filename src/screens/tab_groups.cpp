/*
 * Implements the tab rows once for three pairs of group and button classes. A button subscribes to
 * its group as it starts and passes clicks on to OnTabSelected, which records the selection,
 * recolours the row and swaps the pages. The colouring relies on SelectedTab, so that is set
 * before the other tabs are reset.
 */
#include "screens/tab_groups.hpp"

#include <string>

#include "economy/shop_screen_ui_mechanics.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"

namespace bakehouse {
namespace {

// Children are found by position, label first and picture second, and absent ones are skipped.
// Without a background colour the tab's own image is left alone.
void Tint(const engine::GameObject& tab, engine::Color color, const std::optional<engine::Color>& background) {
    if (background)
        if (auto* plate = tab.GetComponent<engine::Image>()) plate->color = *background;
    const auto& parts = tab.children();
    if (parts.size() > 0)
        if (auto* label = parts[0]->GetComponent<engine::Text>()) label->color = color;
    if (parts.size() > 1)
        if (auto* picture = parts[1]->GetComponent<engine::Image>()) picture->color = color;
}

}  // namespace

template <typename Group, typename Button>
void TabGroupOf<Group, Button>::Subscribe(Button& button) {
    ButtonList& buttons = subscribedButtons();
    if (!buttons) buttons.emplace();
    buttons->emplace_back(&button);
}

template <typename Group, typename Button>
void TabGroupOf<Group, Button>::OnTabSelected(Button& button) {
    // If no such object is found, the source from an earlier press stays in use.
    if (engine::GameObject* openAudio = scene().Find("OpenAudio"))
        MenuSounds = openAudio->GetComponent<engine::AudioSource>();
    if (MenuSounds) MenuSounds->Play();
    // ResetTabs skips the selected tab, so the new selection must be stored first; otherwise the
    // previous tab would keep its active colours.
    SelectedTab = &button;
    ResetTabs();
    Tint(button.gameObject(), TabActiveColor, TabActiveBackground);

    const std::string groupName = engine::TypeName<Group>();
    // The tab at sibling index 1 shows ObjectsToSwap[1] and hides the rest. Reordering the tab
    // objects therefore changes which page each opens, and an index past the list hides them all.
    const auto shown = static_cast<std::size_t>(button.gameObject().SiblingIndex());
    for (std::size_t i = 0; i < ObjectsToSwap.size(); ++i) {
        engine::GameObject* page = ObjectsToSwap[i].get();
        if (!page) continue;
        if (i != shown) {
            page->SetActive(false);
            continue;
        }
        engine::Log::Info(groupName + ".OnTabSelected(): Started active");
        page->SetActive(true);
        OnPageShown();
        engine::Log::Info(groupName + ".OnTabSelected(): Ended active");
    }
}

template <typename Group, typename Button>
void TabGroupOf<Group, Button>::ResetTabs() {
    const ButtonList& buttons = subscribedButtons();
    if (!buttons) return;
    for (const engine::Ref<Button>& tab : *buttons) {
        // Empty references are skipped; before the first selection every remaining tab turns idle.
        if (!tab || (SelectedTab && tab == SelectedTab)) continue;
        Tint(tab->gameObject(), TabIdleColor, TabIdleBackground);
    }
}

template <typename Group, typename Button>
void TabGroupOf<Group, Button>::OnTabEnter(Button&) {
    ResetTabs();
}

template <typename Group, typename Button>
void TabGroupOf<Group, Button>::OnTabExit(Button&) {
    ResetTabs();
}

template <typename Group, typename Button>
void TabButtonOf<Group, Button>::Start() {
    BackGround = gameObject().template GetComponent<engine::Image>();
    // The cast holds because each Button class derives from TabButtonOf instantiated with itself.
    if (Group* tabs = group()) tabs->Subscribe(static_cast<Button&>(*this));
}

template <typename Group, typename Button>
void TabButtonOf<Group, Button>::OnPointerClick() {
    if (Group* tabs = group()) tabs->OnTabSelected(static_cast<Button&>(*this));
}

void TabGroup::OnPageShown() {
    if (shopScreenUIMechanics) shopScreenUIMechanics->UpdatePricing();
}

// The template members are defined in this source file, so a new group needs its own pair of
// instantiations here or its users will not link.
template class TabGroupOf<TabGroup, TabButton>;
template class TabButtonOf<TabGroup, TabButton>;
template class TabGroupOf<AchievementGroup, AchievementButton>;
template class TabButtonOf<AchievementGroup, AchievementButton>;
template class TabGroupOf<EventGroup, EventButton>;
template class TabButtonOf<EventGroup, EventButton>;

}  // namespace bakehouse
