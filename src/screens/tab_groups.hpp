#pragma once
// Rows of tab buttons that swap the pages of a screen. Pressing a tab plays the tab sound,
// colours that tab's label and picture active and the others idle, and shows the page
// whose index is the tab's position among its siblings. Three groups share the design:
// the shop's pages, the achievement screen's and the daily screen's.
//
// A tab button's object carries its label (a text) in child 0 and its picture (an image)
// in child 1; selection recolours those two, and the button's own background only in a
// group that names background colours.

#include <optional>
#include <vector>

#include "engine/audio.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

template <typename Group, typename Button>
class TabGroupOf : public engine::Component {
public:
    using ButtonList = std::optional<std::vector<engine::Ref<Button>>>;

    engine::Color TabIdleColor;
    engine::Color TabActiveColor;
    // When set, the tabs' own images take these too, so the selected tab reads as a pill of
    // its own (the shop); otherwise the backgrounds keep their scene colours.
    std::optional<engine::Color> TabIdleBackground;
    std::optional<engine::Color> TabActiveBackground;
    engine::Ref<Button> SelectedTab;                           // the tab pressed last
    std::vector<engine::Ref<engine::GameObject>> ObjectsToSwap;  // page i belongs to the tab at sibling index i
    engine::Ref<engine::AudioSource> MenuSounds;                // taken from "OpenAudio" at every press

    // Adds a tab to the group; tabs subscribe as they start.
    void Subscribe(Button& button);
    void OnTabSelected(Button& button);
    // Colours every tab but the selected one idle.
    void ResetTabs();
    void OnTabEnter(Button& button);
    void OnTabExit(Button& button);

protected:
    // The group's subscribed tabs, in order of subscription; absent until the first one.
    virtual ButtonList& subscribedButtons() = 0;
    // Runs right after the selected tab's page is shown.
    virtual void OnPageShown() {}
};

template <typename Group, typename Button>
class TabButtonOf : public engine::Component, public engine::PointerListener {
public:
    engine::Ref<engine::Image> BackGround;  // the tab's own image

    void Start() override;
    void OnPointerClick() override;

protected:
    virtual Group* group() const = 0;
};

class ShopScreenUIMechanics;
class TabButton;
class AchievementButton;
class EventButton;

// The shop's pages: produce, upgrade, manage.
class TabGroup final : public TabGroupOf<TabGroup, TabButton> {
public:
    engine::Ref<ShopScreenUIMechanics> shopScreenUIMechanics;
    ButtonList TabButtons;

protected:
    ButtonList& subscribedButtons() override { return TabButtons; }
    // The newly shown list shows current prices.
    void OnPageShown() override;
};

class TabButton final : public TabButtonOf<bakehouse::TabGroup, TabButton> {
public:
    engine::Ref<bakehouse::TabGroup> TabGroup;

protected:
    bakehouse::TabGroup* group() const override { return TabGroup.get(); }
};

// The achievement screen's pages: achievements, statistics.
class AchievementGroup final : public TabGroupOf<AchievementGroup, AchievementButton> {
public:
    ButtonList AchievementButtons;

protected:
    ButtonList& subscribedButtons() override { return AchievementButtons; }
};

class AchievementButton final : public TabButtonOf<bakehouse::AchievementGroup, AchievementButton> {
public:
    engine::Ref<bakehouse::AchievementGroup> AchievementGroup;

protected:
    bakehouse::AchievementGroup* group() const override { return AchievementGroup.get(); }
};

// The daily screen's pages: login streak, daily objectives.
class EventGroup final : public TabGroupOf<EventGroup, EventButton> {
public:
    ButtonList EventButtons;

protected:
    ButtonList& subscribedButtons() override { return EventButtons; }
};

class EventButton final : public TabButtonOf<bakehouse::EventGroup, EventButton> {
public:
    engine::Ref<bakehouse::EventGroup> EventGroup;

protected:
    bakehouse::EventGroup* group() const override { return EventGroup.get(); }
};

}  // namespace bakehouse
