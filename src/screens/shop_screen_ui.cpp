/*
 * Opens and closes the shop and keeps its shown page priced. ToggleShopScreenCanvas flips the
 * canvas and isShopBeingViewed, leaves at most one page active and starts UpdateDisplay, which
 * loops until that flag is cleared. The loop finds the page to refresh from the pages' active
 * flags, so whoever switches pages only has to set those. Prices come from ShopScreenUIMechanics;
 * this class writes the labels.
 */
#include "screens/shop_screen_ui.hpp"

#include <array>

#include "screens/menu_screen_ui.hpp"
#include "screens/tab_groups.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

// These values index both ShopTabs and ShopTabsButtons, so the two scene lists must keep this
// order.
enum Page : std::size_t { Produce, Upgrade, Manage };

constexpr std::string_view ProduceDescription = "Bake cookies over time with your dough!";
constexpr std::string_view UpgradeDescription = "Make everything faster!";
constexpr std::string_view ManageDescription = "Feed the mixers to get dough faster!";

// Goes through the children in order and returns the first text found under one of them; the
// object's own text is not considered. Callers must handle null.
engine::Text* FirstChildText(const engine::GameObject* object) {
    if (!object) return nullptr;
    for (const auto& child : object->children())
        if (auto texts = child->GetComponentsInChildren<engine::Text>(); !texts.empty()) return texts.front();
    return nullptr;
}

template <typename T>
engine::GameObject* ObjectAt(const std::vector<engine::Ref<T>>& items, std::size_t index) {
    const T* item = engine::RefAt(items, index);
    return item ? &item->gameObject() : nullptr;
}

// Tests the page's own active flag, not the canvas, so a page still counts as shown while the shop
// is closed.
bool PageShown(const std::vector<engine::Ref<engine::GameObject>>& pages, std::size_t index) {
    const engine::GameObject* page = engine::RefAt(pages, index);
    return page && page->activeSelf();
}

void SetTabText(const std::vector<engine::Ref<TabButton>>& tabs, Page page, std::string_view value) {
    if (engine::Text* label = FirstChildText(ObjectAt(tabs, page))) label->text = value;
}

void SetTabColor(const std::vector<engine::Ref<TabButton>>& tabs, Page page, engine::Color value) {
    if (engine::Text* label = FirstChildText(ObjectAt(tabs, page))) label->color = value;
}

}  // namespace

void ShopScreenUI::ToggleShopScreenCanvas() {
    if (MenuSounds) MenuSounds->Play();
    // A menu that is already sliding away (its canvas still up) is left to its clip.
    if (menuScreenUI && menuScreenUI->isMenuBeingViewed) {
        menuScreenUI->CloseAllCanvas();
        menuScreenUI->ToggleMenuScreenCanvas(true);
    }
    // Flag and canvas are flipped separately, so they must start in step: flag false, canvas
    // disabled.
    isShopBeingViewed = !isShopBeingViewed;
    if (ShopScreenCanvas) ShopScreenCanvas->enabled = !ShopScreenCanvas->enabled;

    // The manage page wins, then produce, then upgrade: one page stays shown.
    for (const Page kept : {Manage, Produce, Upgrade}) {
        // With produce and upgrade both active, manage is passed over, produce is kept and upgrade
        // is hidden. With no page active, nothing changes.
        engine::GameObject* keptPage = engine::RefAt(ShopTabs, kept);
        if (!keptPage || !keptPage->activeSelf()) continue;
        for (const auto& page : ShopTabs)
            if (page && page.get() != keptPage) page->SetActive(false);
        break;
    }
    // This also runs on closing, where UpdateDisplay finds the flag cleared and ends without
    // refreshing.
    StartShopUpdate();
}

void ShopScreenUI::StartShopUpdate() {
    SetMultiplierText(SaveData::current().ShopMultiplier.value_or("x1"));
    StartCoroutine(UpdateDisplay());
}

bool ShopScreenUI::IsProduceTabActive() const { return PageShown(ShopTabs, Produce); }

bool ShopScreenUI::IsUpgradeTabActive() const { return PageShown(ShopTabs, Upgrade); }

bool ShopScreenUI::IsManageTabActive() const { return PageShown(ShopTabs, Manage); }

void ShopScreenUI::ChangeMultiplier() {
    if (MenuSounds) MenuSounds->Play();
    // The old label has to be taken before SetMultiplierText overwrites it; GetPreviousMultiplier
    // returns it later, or "x1" if it was empty.
    if (const engine::Text* label = GetMultiplierText()) PreviousMultiplier = label->text;
    if (!shopScreenUIMechanics) return;
    SetMultiplierText(shopScreenUIMechanics->ChangeMultiplierText());
    shopScreenUIMechanics->UpdatePricing();
}

engine::Text* ShopScreenUI::GetMultiplierText() const { return FirstChildText(ObjectAt(ShopSubHeaderButtons, 1)); }

void ShopScreenUI::SetMultiplierText(std::string_view value) {
    if (engine::Text* label = GetMultiplierText()) label->text = value;
}

std::string ShopScreenUI::GetPreviousMultiplier() const {
    return PreviousMultiplier.empty() ? "x1" : PreviousMultiplier;
}

void ShopScreenUI::SetShopHeaderText(std::string_view value) {
    if (ShopHeaderText) ShopHeaderText->text = value;
}

void ShopScreenUI::SetSubHeaderOneText(std::string_view value) { SetTabText(ShopTabsButtons, Produce, value); }

void ShopScreenUI::SetSubHeaderTwoText(std::string_view value) { SetTabText(ShopTabsButtons, Upgrade, value); }

void ShopScreenUI::SetSubHeaderThreeText(std::string_view value) { SetTabText(ShopTabsButtons, Manage, value); }

void ShopScreenUI::SetSubHeaderOneColor(engine::Color value) { SetTabColor(ShopTabsButtons, Produce, value); }

void ShopScreenUI::SetSubHeaderTwoColor(engine::Color value) { SetTabColor(ShopTabsButtons, Upgrade, value); }

void ShopScreenUI::SetSubHeaderThreeColor(engine::Color value) { SetTabColor(ShopTabsButtons, Manage, value); }

engine::Routine ShopScreenUI::UpdateDisplay() {
    struct PageRefresh {
        bool (ShopScreenUI::*shown)() const;
        std::string_view description;
        void (ShopScreenUIMechanics::*reprice)();
    };
    // Ties each page's test to its description and its pricing call. Table order decides which
    // page is served if several are active.
    static constexpr std::array<PageRefresh, 3> Pages{{
        {&ShopScreenUI::IsProduceTabActive, ProduceDescription, &ShopScreenUIMechanics::UpdateShopPricing},
        {&ShopScreenUI::IsUpgradeTabActive, UpgradeDescription, &ShopScreenUIMechanics::UpdateUpgradePricing},
        {&ShopScreenUI::IsManageTabActive, ManageDescription, &ShopScreenUIMechanics::UpdateManagerPricing},
    }};
    while (isShopBeingViewed) {
        bool refreshed = false;
        for (const PageRefresh& page : Pages) {
            // Stays on one page until it is hidden or the shop closes, checking both after each
            // wait. After a switch from manage to produce this loop ends, refreshed skips the
            // extra wait below, and the next pass starts at produce at once.
            while (isShopBeingViewed && (this->*page.shown)()) {
                if (engine::Text* description = FirstChildText(ObjectAt(ShopSubHeaderButtons, 0)))
                    description->text = page.description;
                // Read again on each pass; without mechanics the description is still written.
                if (ShopScreenUIMechanics* pricing = shopScreenUIMechanics.get()) (pricing->*page.reprice)();
                refreshed = true;
                co_await engine::Wait{0.1};
            }
        }
        // With no page shown there is nothing to re-price, but the loop still waits.
        if (!refreshed && isShopBeingViewed) co_await engine::Wait{0.1};
    }
}

}  // namespace bakehouse
