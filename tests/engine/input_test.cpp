/*
 * Sends pointer and focus input into a scene by hand and checks which button, list or handler
 * answers. A typical test places objects under the fixture's root, calls scene.Begin(), feeds
 * events to scene.input() and then reads local counters that the button listeners raise. Positions
 * are written in scene units around the middle of a 540 by 960 screen, and Screen() shifts them by
 * half of that into the points the input takes. The clock stands still throughout, so the outcome
 * depends on positions, canvas orders and the sequence of events, not on time.
 */
#include "engine/input.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "support/fake_clocks.hpp"

namespace engine {
namespace {

// Counts callbacks instead of flagging them, so a repeated call shows as well as a lost one.
class Listener : public Component, public PointerListener {
public:
    int enters = 0, exits = 0, clicks = 0;
    void OnPointerEnter() override { ++enters; }
    void OnPointerExit() override { ++exits; }
    void OnPointerClick() override { ++clicks; }
};

// Screen points for a scene point (the scene origin is the screen centre).
Vec2 Screen(float x, float y) { return {x + 270, y + 480}; }

struct InputTest : ::testing::Test {
    // Members are built in the order written: the scene needs the clock for its construction, and
    // the root needs the scene.
    FakeEngineClock clock;
    Scene scene{clock};
    GameObject& root = scene.AddRoot("Canvas");

    // `at` is relative to the parent and marks the middle of the object: a size of {200, 80} at
    // {0, -400} reaches from y = -440 to y = -360.
    GameObject& Place(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
        GameObject& object = parent.AddChild(name);
        object.transform.localPosition = {at.x, at.y, 0};
        object.transform.sizeDelta = size;
        return object;
    }
    // The listener keeps a reference to the caller's counter, so that variable must live for as
    // long as presses can arrive. Two buttons may share one counter.
    Button& AddButton(GameObject& parent, const char* name, Vec2 at, Vec2 size, int& clicks) {
        Button& button = Place(parent, name, at, size).AddComponent<Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(InputTest, ARoundButtonIsHitInsideItsCircleOnly) {
    int clicks = 0, beneath = 0;
    AddButton(root, "Table", {0, 0}, {400, 400}, beneath);
    // Added after the table, the cookie lies on top of it and has the first claim on a press where
    // both are.
    Button& cookie = AddButton(root, "Cookie", {0, 30}, {340, 340}, clicks);
    cookie.gameObject().AddComponent<RoundHitArea>();
    scene.Begin();
    const auto tap = [this](Vec2 at) {
        scene.input().Down(PointerInput::Mouse, at);
        scene.input().Up(PointerInput::Mouse, at);
    };
    // The circle's radius is half the width, 170, around (0, 30). These two taps are 165 and 168
    // away from that centre.
    tap(Screen(-165, 30));  // inside the rim, on the left
    tap(Screen(0, 30 + 168));
    EXPECT_EQ(clicks, 2);
    // Both points are inside the cookie's square but outside its circle: (160, 160) from the
    // centre is about 226 away, (-125, -125) about 177. The table reaches 200 each way and gets
    // them.
    tap(Screen(160, 30 + 160));  // a corner of the square: what lies beneath takes it
    tap(Screen(-125, 30 - 125));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(beneath, 2);
}

// A bar's button keeps its presses under the sheets that slide across it, not under a dialog
// of a higher order, and nothing else below the sheets gains anything from it.
TEST_F(InputTest, AButtonThatTakesPressesOverLowerCanvasesKeepsThemUnderASheet) {
    root.AddComponent<Canvas>().sortOrder = 0;
    int bar = 0, beneath = 0, sheet = 0, dialog = 0;
    // The limit is exclusive: 30 puts the button over the sheet's order of 15, but not over the
    // dialog's 30.
    AddButton(root, "BarButton", {0, -400}, {200, 80}, bar).gameObject().AddComponent<TakesPressesOver>().belowOrder = 30;
    AddButton(root, "Beneath", {0, 0}, {200, 80}, beneath);
    GameObject& sheetCanvas = scene.AddRoot("Sheet");
    sheetCanvas.AddComponent<Canvas>().sortOrder = 15;
    // It spans y = -480 to 80 across the whole width, so both tap points are under it.
    AddButton(sheetCanvas, "Tile", {0, -200}, {540, 560}, sheet);  // over the bar and the other button
    GameObject& dialogCanvas = scene.AddRoot("Dialog");
    Canvas& dialogDrawn = dialogCanvas.AddComponent<Canvas>();
    dialogDrawn.sortOrder = 30;
    // The backdrop fills the screen. While its canvas is disabled it must take no press, or the
    // first two taps would end there.
    dialogDrawn.enabled = false;
    AddButton(dialogCanvas, "Backdrop", {0, 0}, {540, 960}, dialog);
    scene.Begin();
    const auto tap = [this](Vec2 at) {
        scene.input().Down(PointerInput::Mouse, at);
        scene.input().Up(PointerInput::Mouse, at);
    };
    tap(Screen(0, -400));
    tap(Screen(0, 0));
    EXPECT_EQ(bar, 1);
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(sheet, 1) << "the sheet keeps what it covers elsewhere";
    dialogDrawn.enabled = true;
    tap(Screen(0, -400));
    EXPECT_EQ(bar, 1);
    EXPECT_EQ(dialog, 1);
}

// The focus goes over the pressable buttons of the topmost canvas in reading order, with the
// buttons that keep their presses over it; a pointer press drops it.
TEST_F(InputTest, TheFocusMovesOverTheTopmostCanvasInReadingOrder) {
    root.AddComponent<Canvas>().sortOrder = 0;
    int bar = 0, under = 0, left = 0, right = 0, below = 0;
    AddButton(root, "Bar", {0, -440}, {200, 60}, bar).gameObject().AddComponent<TakesPressesOver>().belowOrder = 30;
    AddButton(root, "Under", {0, 300}, {200, 60}, under);
    GameObject& sheet = scene.AddRoot("Sheet");
    Canvas& sheetDrawn = sheet.AddComponent<Canvas>();
    sheetDrawn.sortOrder = 15;
    // Added against the reading order, so that going by creation order would fail. Higher buttons
    // come first, and at equal height the one further left.
    AddButton(sheet, "Below", {0, -100}, {200, 60}, below);
    AddButton(sheet, "Right", {120, 100}, {100, 60}, right);
    AddButton(sheet, "Left", {-120, 100}, {100, 60}, left);
    // Its height is between the upper pair and Below, so it would turn up in the sequence if it
    // were not passed over.
    Button& greyed = AddButton(sheet, "Greyed", {0, 0}, {100, 60}, below);
    greyed.interactable = false;
    GameObject& ring = scene.AddRoot("Ring");
    // This canvas has the highest order but no button, so the sheet still counts as the topmost
    // for the focus.
    ring.AddComponent<Canvas>().sortOrder = 40;
    scene.input().focusRing = &ring.AddChild("FocusRing");
    scene.Begin();

    // Moves the focus `presses` times and notes the name after each move. The focus is followed
    // without a check, so there must be a pressable button to land on.
    const auto names = [this](int presses, Navigation key) {
        std::string seen;
        for (int i = 0; i < presses; ++i) {
            scene.input().Navigate(key);
            seen += scene.input().focused()->gameObject().name() + " ";
        }
        return seen;
    };
    // Four buttons take part, and the fifth step wraps round to the first. Under is left out,
    // since the sheet is above its canvas and it has no TakesPressesOver.
    EXPECT_EQ(names(5, Navigation::Next), "Left Right Below Bar Left ");
    // Goes on from Left, where the steps before ended, so the first step back wraps to Bar.
    EXPECT_EQ(names(2, Navigation::Previous), "Bar Below ");
    EXPECT_TRUE(scene.input().focusRing->activeSelf());
    scene.input().Navigate(Navigation::Press);
    EXPECT_EQ(below, 1);

    sheetDrawn.enabled = false;  // the sheet closes: the main canvas is on top, from its start
    EXPECT_EQ(names(3, Navigation::Next), "Under Bar Under ");
    // The press lands on Under but is never released, so it drops the focus without making a click
    // that would spoil the sum below.
    scene.input().Down(PointerInput::Mouse, Screen(0, 300));
    EXPECT_EQ(scene.input().focused(), nullptr);
    EXPECT_FALSE(scene.input().focusRing->activeSelf());
    scene.input().Navigate(Navigation::Press);
    EXPECT_EQ(under + bar, 0) << "no focus, nothing pressed";
}

TEST_F(InputTest, AClickNeedsPressAndReleaseOnTheSamePressableButton) {
    int cookieClicks = 0, shopClicks = 0;
    Button& cookie = AddButton(root, "Cookie", {0, 0}, {200, 200}, cookieClicks);
    Button& shop = AddButton(root, "Shop", {0, -300}, {150, 60}, shopClicks);
    scene.Begin();

    // The release may be at another point than the press, as long as both are on the same button.
    scene.input().Down(PointerInput::Mouse, Screen(10, 10));
    EXPECT_TRUE(cookie.pressed);
    scene.input().Up(PointerInput::Mouse, Screen(20, 5));
    EXPECT_EQ(cookieClicks, 1);
    EXPECT_FALSE(cookie.pressed);

    scene.input().Down(PointerInput::Mouse, Screen(0, 0));
    scene.input().Up(PointerInput::Mouse, Screen(0, -300));  // released on another button
    EXPECT_EQ(cookieClicks, 1);
    EXPECT_EQ(shopClicks, 0);

    shop.interactable = false;
    scene.input().Down(PointerInput::Mouse, Screen(0, -300));
    scene.input().Up(PointerInput::Mouse, Screen(0, -300));
    EXPECT_EQ(shopClicks, 0);
}

TEST_F(InputTest, EveryFingerIsItsOwnTap) {
    int clicks = 0;
    AddButton(root, "Cookie", {0, 0}, {200, 200}, clicks);
    scene.Begin();
    // The fingers go down on one button and come up in the opposite order. Each id must remember
    // its own press, or the second would overwrite the first and a click would be lost.
    scene.input().Down(1, Screen(-50, 0));
    scene.input().Down(2, Screen(50, 0));
    scene.input().Up(2, Screen(50, 0));
    scene.input().Up(1, Screen(-50, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, PointerHandlersHearEnterExitAndClick) {
    GameObject& tab = Place(root, "Tab", {0, 0}, {100, 50});
    Listener& listener = tab.AddComponent<Listener>();
    scene.Begin();
    scene.input().Move(PointerInput::Mouse, Screen(0, 0));
    EXPECT_EQ(listener.enters, 1);
    scene.input().Down(PointerInput::Mouse, Screen(0, 0));
    scene.input().Up(PointerInput::Mouse, Screen(0, 0));
    EXPECT_EQ(listener.clicks, 1);
    // The tab reaches only 25 units up from its middle, so this point is well outside it.
    scene.input().Move(PointerInput::Mouse, Screen(0, 200));
    EXPECT_EQ(listener.exits, 1);
}

TEST_F(InputTest, ADragOnAListScrollsItInsteadOfClickingARow) {
    ScrollView& list = Place(root, "List", {0, 0}, {400, 300}).AddComponent<ScrollView>();
    GameObject& content = list.gameObject().AddChild("Content");
    content.transform.Stretch();
    list.content = &content;
    list.padding = 0;
    list.spacing = 0;
    int rowClicks = 0;
    for (int i = 0; i < 10; ++i) {
        GameObject& row = content.AddChild("Row");
        row.transform.sizeDelta = {0, 100};
        row.AddComponent<Button>().AddListener([&rowClicks] { ++rowClicks; });
    }
    scene.Begin();
    // The list is 300 high and its first row's top is at the list's top (y = 150).
    EXPECT_FLOAT_EQ(content.children()[0]->WorldRect().y, 50);

    // Starts on the first row, which spans y = 50 to 150. The two moves add up to 30 + 120 = 150,
    // all of which becomes scroll offset, and the row under the finger gets no click.
    scene.input().Down(PointerInput::Mouse, Screen(0, 100));
    scene.input().Move(PointerInput::Mouse, Screen(0, 130));
    scene.input().Move(PointerInput::Mouse, Screen(0, 250));
    scene.input().Up(PointerInput::Mouse, Screen(0, 250));
    EXPECT_EQ(rowClicks, 0);
    EXPECT_FLOAT_EQ(list.scrollOffset(), 150);
    // The offset is there at once, while the rows are read after an Update has laid them out: the
    // first row's lower edge goes from 50 to 50 + 150 = 200.
    scene.Update();
    EXPECT_FLOAT_EQ(content.children()[0]->WorldRect().y, 200);

    // Ten rows of 100 in a view of 300 leave 1000 - 300 = 700 to scroll.
    scene.input().Wheel(Screen(0, 0), 100);  // far past the end: clamped
    EXPECT_FLOAT_EQ(list.scrollOffset(), 700);

    // A row scrolled out of the list's view takes no tap.
    scene.Update();
    // At offset 700 the seventh row spans y = 150 to 250, so it lies under this point, but the
    // list's view ends at 150.
    scene.input().Down(PointerInput::Mouse, Screen(0, 200));
    scene.input().Up(PointerInput::Mouse, Screen(0, 200));
    EXPECT_EQ(rowClicks, 0);
    // The ninth row, at y = -50 to 50, is in view here. This tap shows that the list still clicks
    // after a drag, so the zero above is due to the clipping.
    scene.input().Down(PointerInput::Mouse, Screen(0, 0));
    scene.input().Up(PointerInput::Mouse, Screen(0, 0));
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(InputTest, CameraTurnsAScreenPointIntoAScenePoint) {
    Camera& camera = root.AddComponent<Camera>();
    scene.Begin();
    // Half the screen size is taken off x and y, and z passes through unchanged.
    EXPECT_EQ(camera.ScreenToWorldPoint({270, 480, 0.3f}), (Vec3{0, 0, 0.3f}));
    EXPECT_EQ(camera.ScreenToWorldPoint({0, 960, 0}), (Vec3{-270, 480, 0}));
}

}  // namespace
}  // namespace engine
