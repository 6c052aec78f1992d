/*
 * Runs one set of tests over three families of tab groups, which are expected to behave alike: a
 * tap plays a sound, recolours the tabs and shows the page with the tab's index. A small struct
 * for each family names its group and button types, and the typed fixture builds the same row of
 * three tabs and three pages from it. Taps go through the scene's input, so layout and raycast
 * settings matter as much as the handlers do.
 */
#include "screens/tab_groups.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "support/fake_clocks.hpp"
#include "support/tap.hpp"

namespace bakehouse {
namespace {

// Join exists because the button's field for its group has a different name in each family; the
// fixture can call Family::Join without knowing that name.
struct ShopTabs {
    using Group = TabGroup;
    using Button = TabButton;
    static void Join(Button& button, Group& group) { button.TabGroup = &group; }
};
struct AchievementTabs {
    using Group = AchievementGroup;
    using Button = AchievementButton;
    static void Join(Button& button, Group& group) { button.AchievementGroup = &group; }
};
struct EventTabs {
    using Group = EventGroup;
    using Button = EventButton;
    static void Join(Button& button, Group& group) { button.EventGroup = &group; }
};

// The three colours must differ from one another, or TabLooks could not tell an idle tab from one
// that was never recoloured.
constexpr engine::Color Idle = engine::Color::Hex(0xc9b49a);
constexpr engine::Color Active = engine::Color::Hex(0xe8892a);
constexpr engine::Color AsBuilt = engine::Color::Hex(0x123456);

// Three tabs side by side across the lower half of the screen, and three pages.
template <typename Family>
struct TabGroupTest : ::testing::Test {
    using Group = typename Family::Group;
    using Button = typename Family::Button;

    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    engine::Log::Capture log;
    Group* group = nullptr;
    std::vector<Button*> tabs;
    std::vector<engine::GameObject*> pages;
    engine::AudioSource* openAudio = nullptr;
    // The log lines begin with the group's type name, so the expected text is built from the type
    // under test.
    std::string logName = engine::TypeName<Group>();

    TabGroupTest() {
        engine::ResetProcessState();
        openAudio = &scene.AddRoot("OpenAudio").AddComponent<engine::AudioSource>();
        engine::GameObject& row = scene.AddRoot("Tabs");
        row.transform.sizeDelta = {540, 100};
        group = &row.AddComponent<Group>();
        group->TabIdleColor = Idle;
        group->TabActiveColor = Active;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& tab = row.AddChild("Tab" + std::to_string(i));
            tab.transform.sizeDelta = {180, 100};
            // Three tabs 180 wide fill the 540 wide row without overlapping: their centres lie at
            // -180, 0 and 180.
            tab.transform.localPosition = {-180.0f + 180.0f * static_cast<float>(i), 0, 0};
            // Lets the tab's image take the pointer, so that a tap over its centre can reach the
            // button.
            tab.AddComponent<engine::Image>().raycastTarget = true;
            tab.AddChild("Label").AddComponent<engine::Text>().color = AsBuilt;
            tab.AddChild("Icon").AddComponent<engine::Image>().color = AsBuilt;
            Button& button = tab.AddComponent<Button>();
            Family::Join(button, *group);
            tabs.push_back(&button);
            engine::GameObject& page = scene.AddRoot("Page" + std::to_string(i));
            page.SetActive(i == 0);
            pages.push_back(&page);
            // Tab and page are matched by position, so pages are added in the same order as tabs.
            group->ObjectsToSwap.emplace_back(&page);
        }
        scene.Begin();
    }

    // A tap on the tab in the real window: press and release over its centre.
    void Tap(int index) { testing::TapCentreOf(scene, tabs[static_cast<std::size_t>(index)]->gameObject()); }
    std::string ShownPages() const {
        std::string shown;
        for (const auto* page : pages) shown += page->activeSelf() ? '1' : '0';
        return shown;
    }
    // Each tab as the player sees it: 'A' active, 'I' idle, '?' as the scene built it.
    std::string TabLooks() const {
        std::string looks;
        for (const Button* tab : tabs) {
            const auto& parts = tab->gameObject().children();
            const engine::Color label = parts[0]->template GetComponent<engine::Text>()->color;
            const engine::Color icon = parts[1]->template GetComponent<engine::Image>()->color;
            // A tab gets one letter for two parts, so label and icon must agree for the letter to
            // be true of both.
            EXPECT_EQ(label, icon);
            looks += label == Active ? 'A' : label == Idle ? 'I' : '?';
        }
        return looks;
    }
};

using Families = ::testing::Types<ShopTabs, AchievementTabs, EventTabs>;
TYPED_TEST_SUITE(TabGroupTest, Families);

TYPED_TEST(TabGroupTest, TabsSubscribeAsTheyStart) {
    ASSERT_TRUE(this->group->SelectedTab == nullptr);
    for (auto* tab : this->tabs) EXPECT_EQ(tab->BackGround.get(), tab->gameObject().template GetComponent<engine::Image>());
    // Joining the group does not recolour anything; the built colours stay until the first reset
    // or tap.
    EXPECT_EQ(this->TabLooks(), "???");
    this->group->ResetTabs();
    // With no tab selected a reset turns all three idle, which also shows that the group knows
    // each of them.
    EXPECT_EQ(this->TabLooks(), "III");
}

TYPED_TEST(TabGroupTest, ATapPlaysTheTabSoundRecoloursAndSwapsThePage) {
    this->Tap(1);
    EXPECT_EQ(this->openAudio->playCount(), 1);
    // The fixture never sets MenuSounds, so the group must have found the source by itself.
    EXPECT_EQ(this->group->MenuSounds.get(), this->openAudio);
    EXPECT_EQ(this->group->SelectedTab.get(), this->tabs[1]);
    EXPECT_EQ(this->TabLooks(), "IAI");
    EXPECT_EQ(this->ShownPages(), "010");
    const std::vector<engine::Log::Entry> expected{
        {engine::LogLevel::Info, this->logName + ".OnTabSelected(): Started active"},
        {engine::LogLevel::Info, this->logName + ".OnTabSelected(): Ended active"}};
    // Exactly one pair of lines for three pages: showing a page is logged, and hiding the other
    // two is not.
    EXPECT_EQ(this->log.entries(), expected);

    this->Tap(2);
    EXPECT_EQ(this->TabLooks(), "IIA");
    EXPECT_EQ(this->ShownPages(), "001");
}

TYPED_TEST(TabGroupTest, PressingTheSelectedTabAgainShowsItsPageAgain) {
    this->Tap(0);
    // Hidden by hand so that the second tap has something to restore; otherwise the page check
    // would pass even if that tap did nothing.
    this->pages[0]->SetActive(false);
    this->Tap(0);
    EXPECT_EQ(this->openAudio->playCount(), 2);
    EXPECT_EQ(this->TabLooks(), "AII");
    EXPECT_EQ(this->ShownPages(), "100");
    EXPECT_EQ(this->log.Count(this->logName + ".OnTabSelected(): Started active"), 2);
}

TYPED_TEST(TabGroupTest, ATabWithoutAPageHidesEveryPageAndLogsNothing) {
    // Leaves two pages for three tabs, so index 2 has no partner. Page2 is already inactive, and
    // 000 therefore shows that the tap hid Page0.
    this->group->ObjectsToSwap.pop_back();
    this->Tap(2);
    EXPECT_EQ(this->ShownPages(), "000");
    EXPECT_TRUE(this->log.entries().empty());
}

TYPED_TEST(TabGroupTest, HoveringChangesNothing) {
    const engine::Rect r = this->tabs[2]->gameObject().WorldRect();
    // The offsets 270 and 480 carry the tab's world rectangle over to pointer coordinates, and the
    // extra 5 puts the pointer just inside its edge. The second move takes it off the tab again.
    this->scene.input().Move(engine::PointerInput::Mouse, {r.x + 270 + 5, r.y + 480 + 5});
    this->scene.input().Move(engine::PointerInput::Mouse, {5, 5});
    EXPECT_EQ(this->TabLooks(), "???");
    EXPECT_EQ(this->openAudio->playCount(), 0);
    // Called directly, the group's enter handler does reset the tabs to idle, while the pointer
    // moves above left them as built.
    this->group->OnTabEnter(*this->tabs[2]);
    EXPECT_EQ(this->TabLooks(), "III");
}

}  // namespace
}  // namespace bakehouse
