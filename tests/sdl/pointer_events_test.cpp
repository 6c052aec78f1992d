/*
 * Sends made-up SDL mouse, finger and wheel events through SDL's real queue into a scene and
 * checks which buttons, hover listeners and lists respond. A test places its widgets under the
 * canvas, calls Begin, then sends events through helpers that turn scene points into the
 * coordinates each kind of event carries. They all end in Deliver, which drains the queue into one
 * PointerEvents along with the viewport and the scene's input. That object lasts for the whole
 * test, so a press, a move and a release sent by separate calls form one gesture.
 */
#include "engine/sdl/pointer_events.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "support/fake_clocks.hpp"

namespace engine::sdl {
namespace {

class Hover : public Component, public PointerListener {
public:
    int enters = 0, exits = 0;
    void OnPointerEnter() override { ++enters; }
    void OnPointerExit() override { ++exits; }
};

// A window twice as dense as its points, wider than the portrait screen: 1200 x 960
// points show the 540 x 960 screen at 2 pixels per logical pixel with 330-point bars.
struct PointerEventsTest : ::testing::Test {
    // Members are built from top to bottom: the scene takes the clock and the canvas comes from
    // the scene, so this order must stay.
    FakeEngineClock clock;
    Scene scene{clock};
    Viewport viewport = Viewport::Fit({540, 960}, {1200, 960}, {2400, 1920});
    PointerEvents events;
    GameObject& canvas = scene.AddRoot("GameCanvas");

    void SetUp() override {
        // The event subsystem is enough for the queue. No window is opened, so the window's size
        // comes from the viewport alone.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        canvas.transform.Stretch();
        canvas.AddComponent<Canvas>();
    }
    void TearDown() override { SDL_Quit(); }

    // Window points for a scene point (origin at the screen's centre, y up).
    static float WindowX(float sceneX) { return 330 + sceneX + 270; }
    // The y axis flips here: scene y -400 becomes window y 880, near the bottom of the 960 points.
    static float WindowY(float sceneY) { return 480 - sceneY; }

    GameObject& Place(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
        GameObject& object = parent.AddChild(std::move(name));
        object.transform.localPosition = {at.x, at.y, 0};
        object.transform.sizeDelta = size;
        return object;
    }
    // The listener keeps a reference to the caller's counter, so the counter must outlive the last
    // event that can click the button.
    Button& AddButton(GameObject& parent, std::string name, Vec2 at, Vec2 size, int& clicks) {
        Button& button = Place(parent, std::move(name), at, size).AddComponent<Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Through SDL's own queue, as the main loop receives them.
    void Deliver(SDL_Event event) {
        // SDL copies the event into its queue. A failed ASSERT returns from this helper only, and
        // the test body carries on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // Polling until the queue is empty also feeds any event SDL queued by itself, and leaves
        // nothing over for the next call.
        SDL_Event received;
        while (SDL_PollEvent(&received)) events.Feed(received, viewport, scene.input());
    }
    void Mouse(Uint32 type, float sceneX, float sceneY, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // Motion and button events are different members of the SDL_Event union, so the position
        // and the mouse id must be written to the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = static_cast<Sint32>(WindowX(sceneX));
            event.motion.y = static_cast<Sint32>(WindowY(sceneY));
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(WindowX(sceneX));
            event.button.y = static_cast<Sint32>(WindowY(sceneY));
        }
        Deliver(event);
    }
    void Finger(Uint32 type, SDL_FingerID finger, float sceneX, float sceneY) {
        SDL_Event event{};
        event.type = type;
        // The touch device is the same for every finger, so only fingerId tells two fingers apart.
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = finger;
        // SDL gives finger positions as fractions of the window, not points: scene x 0 is window x
        // 600, sent as 600 / 1200 = 0.5.
        event.tfinger.x = WindowX(sceneX) / viewport.window.x;
        event.tfinger.y = WindowY(sceneY) / viewport.window.y;
        Deliver(event);
    }
    void Wheel(float sceneX, float sceneY, float away) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        // The whole-number field drops any fraction: 0.5 would be sent as preciseY 0.5 and y 0.
        event.wheel.preciseY = away;
        event.wheel.y = static_cast<Sint32>(away);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        // The wheel event carries its own position, so no mouse motion has to come before it.
        event.wheel.mouseX = static_cast<Sint32>(WindowX(sceneX));
        event.wheel.mouseY = static_cast<Sint32>(WindowY(sceneY));
        Deliver(event);
    }

    ScrollView& AddList(int rows, int& rowClicks) {
        GameObject& list = Place(canvas, "List", {0, 0}, {400, 300});
        GameObject& content = list.AddChild("Content");
        content.transform.Stretch();
        auto& view = list.AddComponent<ScrollView>();
        view.content = &content;
        for (int i = 0; i < rows; ++i) {
            GameObject& row = content.AddChild("Row" + std::to_string(i));
            row.transform.sizeDelta = {0, 100};
            AddButton(row, "Buy", {0, 0}, {200, 80}, rowClicks);
        }
        return view;
    }
};

TEST_F(PointerEventsTest, AMouseClickOnTheCookieReachesItsButtonAndHoverItsListener) {
    int cookieClicks = 0;
    Button& cookie = AddButton(canvas, "MakeCookieButton", {0, 30}, {300, 300}, cookieClicks);
    Hover& hover = cookie.gameObject().AddComponent<Hover>();
    scene.Begin();

    // The button covers x -150 to 150 and y -120 to 180, so this point and the release at (12, 38)
    // are both on it; the small slip between press and release still counts as a click.
    Mouse(SDL_MOUSEMOTION, 10, 40);
    EXPECT_EQ(hover.enters, 1);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 40);
    EXPECT_TRUE(cookie.pressed);
    Mouse(SDL_MOUSEBUTTONUP, 12, 38);
    EXPECT_EQ(cookieClicks, 1);
    EXPECT_FALSE(cookie.pressed);

    // Pressed in the bar beside the picture, released on the cookie: no click.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // Window x 100 is left of the 330-point bar's edge. It is written directly because the point
    // lies outside the scene's screen.
    press.button.x = 100;
    press.button.y = 480;
    Deliver(press);
    Mouse(SDL_MOUSEBUTTONUP, 0, 30);
    EXPECT_EQ(cookieClicks, 1);

    // Mouse events that SDL made from a touch are not taken twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 30, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 0, 30, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(cookieClicks, 1);

    // Still inside the window but below the button's lower edge at -120, so the pointer leaves it.
    Mouse(SDL_MOUSEMOTION, 0, -400);
    EXPECT_EQ(hover.exits, 1);
}

TEST_F(PointerEventsTest, AFingerDragScrollsTheListInsteadOfBuying) {
    int buys = 0;
    ScrollView& list = AddList(6, buys);
    scene.Begin();

    Finger(SDL_FINGERDOWN, 41, 0, 100);
    Finger(SDL_FINGERMOTION, 41, 0, 130);
    Finger(SDL_FINGERMOTION, 41, 0, 180);
    Finger(SDL_FINGERUP, 41, 0, 180);
    EXPECT_EQ(buys, 0);
    // The offset is the whole distance from the press, 180 - 100 = 80, although the finger made it
    // in steps of 30 and 50.
    EXPECT_FLOAT_EQ(list.scrollOffset(), 80);

    // The wheel turned toward the player moves on down the list.
    Wheel(0, 0, -1);
    EXPECT_GT(list.scrollOffset(), 80);

    scene.Update();
    // A press and release without movement between them is a tap, so the same finger id that
    // scrolled before now buys.
    Finger(SDL_FINGERDOWN, 41, 0, 0);
    Finger(SDL_FINGERUP, 41, 0, 0);
    EXPECT_EQ(buys, 1);
}

TEST_F(PointerEventsTest, TwoFingersAtOnceAreTwoPointers) {
    int cookieClicks = 0, shopClicks = 0;
    Button& cookie = AddButton(canvas, "MakeCookieButton", {0, 30}, {300, 300}, cookieClicks);
    // This button spans y -454 to -366, well clear of the other one, so each finger can hold its
    // own.
    Button& shop = AddButton(canvas, "ShopButton", {131, -410}, {230, 88}, shopClicks);
    scene.Begin();

    // Platforms number fingers freely; large numbers are fine.
    const SDL_FingerID first = 0x7f001234, second = 9;
    Finger(SDL_FINGERDOWN, first, -50, 0);
    Finger(SDL_FINGERDOWN, second, 131, -410);
    EXPECT_TRUE(cookie.pressed);
    EXPECT_TRUE(shop.pressed);
    Finger(SDL_FINGERUP, second, 131, -410);
    EXPECT_EQ(shopClicks, 1);
    // Lifting the second finger must not release what the first one holds.
    EXPECT_TRUE(cookie.pressed);
    Finger(SDL_FINGERMOTION, first, -40, 10);
    Finger(SDL_FINGERUP, first, -40, 10);
    EXPECT_EQ(cookieClicks, 1);

    // Two taps on the cookie at the same time count twice.
    Finger(SDL_FINGERDOWN, first, -50, 0);
    Finger(SDL_FINGERDOWN, second, 50, 0);
    Finger(SDL_FINGERUP, first, -50, 0);
    Finger(SDL_FINGERUP, second, 50, 0);
    // One click from the earlier tap and one from each of these two fingers make 3; the first
    // release must not use up the second finger's press.
    EXPECT_EQ(cookieClicks, 3);
}

TEST_F(PointerEventsTest, GoingToTheBackgroundLetsHeldPointersGoWithoutAClick) {
    int cookieClicks = 0;
    Button& cookie = AddButton(canvas, "MakeCookieButton", {0, 30}, {300, 300}, cookieClicks);
    scene.Begin();

    Finger(SDL_FINGERDOWN, 1, 0, 0);
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    // A finger and the mouse both hold the button here, so it comes up only if both are let go.
    // The releases that follow find no press to complete.
    events.CancelAll(scene.input());
    EXPECT_FALSE(cookie.pressed);
    Finger(SDL_FINGERUP, 1, 0, 0);
    Mouse(SDL_MOUSEBUTTONUP, 20, 20);
    EXPECT_EQ(cookieClicks, 0);
}

}  // namespace
}  // namespace engine::sdl
