/*
 * Tests the common screen base: toggling the canvas, choosing one page, filling in texts and
 * running the refresh routine, plus the mechanics base with its own routine. Small subclasses
 * count their passes, which makes the work of a routine visible from outside. The fixture owns a
 * fake clock and a scene, and Advance moves the clock before it updates the scene, so a wait that
 * has come due resumes in that same call.
 */
#include "screens/screen_ui.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "screens/screen_ui_mechanics.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// A screen whose refresh counts its passes while it is open, as the real screens loop.
class CountingScreen : public ScreenUI {
public:
    int passes = 0;
    // The flag is read again after each wait, so a routine resumed on a closed screen ends without
    // counting another pass.
    engine::Routine UpdateScreenUI() override {
        while (isCanvasCurrentlyViewed) {
            ++passes;
            co_await engine::Wait{0.1};
        }
    }
};

// Members are initialised in declaration order, and each one here uses those above it: the scene
// takes the clock, and the components are added to the scene's object.
struct ScreenFixture : ::testing::Test {
    engine::FakeEngineClock clock;
    engine::Scene scene{clock};
    engine::GameObject& canvasObject = scene.AddRoot("ScreenCanvas");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    engine::AudioSource& sound = canvasObject.AddComponent<engine::AudioSource>();
    CountingScreen& screen = canvasObject.AddComponent<CountingScreen>();

    ScreenFixture() {
        engine::ResetProcessState();
        canvas.enabled = false;
        screen.screenCanvas = &canvas;
        screen.soundOnOpen = &sound;
        for (const char* name : {"Page0", "Page1", "Page2"}) {
            engine::GameObject& page = canvasObject.AddChild(name);
            screen.menuTabs.emplace_back(&page);
        }
        scene.Begin();
    }
    void Advance(double seconds) {
        clock.Advance(seconds);
        scene.Update();
    }
    // One digit for each page in list order, so 010 means that only the second page is active.
    std::string ShownPages() const {
        std::string shown;
        for (const auto& page : screen.menuTabs) shown += page->activeSelf() ? '1' : '0';
        return shown;
    }
    void ShowOnly(std::string pattern) {
        for (std::size_t i = 0; i < pattern.size(); ++i) screen.menuTabs[i]->SetActive(pattern[i] == '1');
    }
};

TEST_F(ScreenFixture, OpeningAndClosingPlayTheSoundAndTheCloseEndsTheRefresh) {
    screen.ToggleCanvas();
    EXPECT_EQ(sound.playCount(), 1);
    EXPECT_TRUE(screen.IsScreenCanvasEnabled());
    EXPECT_TRUE(screen.isCanvasCurrentlyViewed);
    EXPECT_EQ(ShownPages(), "100");
    EXPECT_EQ(screen.passes, 1);  // the first pass runs inside the toggle
    // Exactly one wait of the refresh, hence one more pass.
    Advance(0.1);
    EXPECT_EQ(screen.passes, 2);

    screen.ToggleCanvas();
    EXPECT_EQ(sound.playCount(), 2);
    EXPECT_FALSE(screen.IsScreenCanvasEnabled());
    EXPECT_FALSE(screen.isCanvasCurrentlyViewed);
    // Two advances give a refresh that outlived the close time to wake and count. The empty
    // scheduler then shows that it has ended and is not just waiting.
    Advance(0.1);
    Advance(0.1);
    EXPECT_EQ(screen.passes, 2);
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
}

TEST_F(ScreenFixture, ATogglePicksOnePage) {
    struct Case {
        const char* before;
        const char* after;
    };
    // With several pages active the lowest index wins, as in 011 to 010. With none active the
    // first page is shown, and a single active page is kept.
    for (const Case& c : {Case{"000", "100"}, Case{"011", "010"}, Case{"111", "100"}, Case{"001", "001"}}) {
        ShowOnly(c.before);
        screen.ToggleCanvas();
        EXPECT_EQ(ShownPages(), c.after) << "pages before: " << c.before;
        // This second toggle closes the screen again, so the next case starts with an opening.
        screen.ToggleCanvas();
        EXPECT_EQ(ShownPages(), c.after) << "the screen closes on the page it showed";
    }
}

TEST_F(ScreenFixture, OpeningOnAGivenPage) {
    screen.ToggleCanvasWithTab(2);
    EXPECT_EQ(ShownPages(), "001");
    EXPECT_EQ(screen.GetActiveTab(), 2);
    // Index 7 matches none of the three pages, so all are hidden. GetActiveTab then falls back to
    // 0, which means a result of 0 does not prove that the first page is visible.
    screen.ShowTab(7);
    EXPECT_EQ(ShownPages(), "000");
    EXPECT_EQ(screen.GetActiveTab(), 0);
}

TEST_F(ScreenFixture, AScreenWithoutPagesOpensAndCloses) {
    screen.menuTabs.clear();
    screen.ToggleCanvas();
    EXPECT_TRUE(screen.IsScreenCanvasEnabled());
    // With an empty page list the answer is 0 as well, although there is no page 0.
    EXPECT_EQ(screen.GetActiveTab(), 0);
}

TEST_F(ScreenFixture, TextValuesFillThePlaceholder) {
    engine::Text& text = canvasObject.AddComponent<engine::Text>();
    screen.menuTexts.emplace_back(&text);
    struct Case {
        const char* message;
        const char* value;
        const char* shown;
    };
    // An empty message shows the value alone, and each {0} in a message is replaced. A message
    // without the placeholder drops the value, and a value that is itself {0} appears as it is.
    for (const Case& c : {Case{"", "12", "12"}, Case{"Shares owned: {0}", "7", "Shares owned: 7"},
                          Case{"{0} and {0}", "x", "x and x"}, Case{"", "{0}", "{0}"},
                          Case{"No number here", "3", "No number here"}}) {
        screen.SetTextValue(0, c.message, c.value);
        EXPECT_EQ(text.text, c.shown) << '"' << c.message << "\" with " << c.value;
    }
    // Only index 0 exists, so this call must leave the text from the last case alone.
    screen.SetTextValue(1, "", "ignored");
    EXPECT_EQ(text.text, "No number here");
}

class CountingMechanics : public ScreenUIMechanics {
public:
    int passes = 0;
    // Unlike the screen's refresh this loop has no condition, so it never finishes by itself.
    engine::Routine PerformMechanics() override {
        for (;;) {
            ++passes;
            co_await engine::Wait{1};
        }
    }
};

TEST_F(ScreenFixture, MechanicsStartTheirOwnRoutine) {
    auto& base = canvasObject.AddComponent<ScreenUIMechanics>();
    auto& counting = canvasObject.AddComponent<CountingMechanics>();
    scene.Update();
    base.StartMechanics();
    // Read before the counting routine starts, so the single running routine can only be that of
    // the base.
    EXPECT_EQ(scene.scheduler().RunningCount(), 1u);
    Advance(0.1);
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);  // the base routine waits once and ends
    counting.StartMechanics();
    Advance(1);
    // The first pass runs at the start and the second when the one second wait is over.
    EXPECT_EQ(counting.passes, 2);
}

}  // namespace
}  // namespace bakehouse
