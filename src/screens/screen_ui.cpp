/*
 * Shared behaviour of a screen: one canvas switched on and off, a set of tab pages of which
 * ShowTab leaves at most one active, and texts filled from templates. Each toggle shows the active
 * tab again and starts UpdateScreenUI.
 */
#include "screens/screen_ui.hpp"

#include <string>

namespace bakehouse {

void ScreenUI::ToggleCanvas() {
    if (soundOnOpen) soundOnOpen->Play();
    if (screenCanvas) screenCanvas->enabled = !screenCanvas->enabled;
    isCanvasCurrentlyViewed = !isCanvasCurrentlyViewed;
    ChangeTab();
    StartCoroutine(UpdateScreenUI());
}

void ScreenUI::ToggleCanvasWithTab(int index) {
    ToggleCanvas();
    // Comes second because ToggleCanvas shows the previously active tab again.
    ShowTab(index);
}

engine::Routine ScreenUI::UpdateScreenUI() { co_await engine::Wait{0.1}; }

void ScreenUI::ChangeTab() {
    // The active tab is read before ShowTab hides every page; with none active, page 0 is shown.
    if (!menuTabs.empty()) ShowTab(GetActiveTab());
}

void ScreenUI::ShowTab(int index) {
    for (const auto& page : menuTabs)
        if (page) page->SetActive(false);
    if (index < 0 || static_cast<std::size_t>(index) >= menuTabs.size()) return;
    if (engine::GameObject* page = menuTabs[static_cast<std::size_t>(index)].get()) page->SetActive(true);
}

int ScreenUI::GetActiveTab() const {
    for (std::size_t i = 0; i < menuTabs.size(); ++i)
        if (menuTabs[i] && menuTabs[i]->activeSelf()) return static_cast<int>(i);
    return 0;
}

bool ScreenUI::IsScreenCanvasEnabled() const { return screenCanvas && screenCanvas->enabled; }

void ScreenUI::SetTextValue(int index, std::string_view message, std::string_view value) {
    if (index < 0 || static_cast<std::size_t>(index) >= menuTexts.size()) return;
    engine::Text* target = menuTexts[static_cast<std::size_t>(index)].get();
    if (!target) return;
    constexpr std::string_view placeholder = "{0}";
    std::string text(message.empty() ? placeholder : message);
    // The search resumes after the inserted value, so a value containing "{0}" cannot loop
    // forever. "{0}/{0}" with "5" gives "5/5".
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    target->text = std::move(text);
}

}  // namespace bakehouse
