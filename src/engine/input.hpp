#pragma once
// Pointer dispatch: the back-end reports presses, moves, releases and wheel turns of each
// pointer (the mouse, or every finger of a touch on its own); this finds what they hit.
// A click fires when the press and the release land on the same pressable button; a drag
// that starts on a list scrolls it instead.

#include <map>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace engine {

class Scene;
class Button;
class ScrollView;

// Put on an object that takes the pointer, it narrows the object's hit area from its
// rectangle to the ellipse inscribed in it: a round button is not pressed in its corners.
class RoundHitArea : public Component {};

// Put on an object that takes the pointer, it keeps its presses where canvases of a sort
// order below `belowOrder` are drawn over it: a bar that sheets slide across stays pressable
// at every moment of their slide, while a dialog of a higher order still holds it off.
class TakesPressesOver : public Component {
public:
    int belowOrder = 0;
};

// What a keyboard or a game controller asks of the focus: Tab, Shift+Tab (or the D-pad)
// move it, Enter or Space (or A) press, the arrow keys scroll.
enum class Navigation { Next, Previous, Press, ScrollUp, ScrollDown };

class PointerInput {
public:
    static constexpr int Mouse = -1;

    explicit PointerInput(Scene& scene) : scene_(scene) {}

    // Positions are screen points: logical pixels from the lower-left corner.
    void Down(int pointer, Vec2 screen);
    void Move(int pointer, Vec2 screen);
    void Up(int pointer, Vec2 screen);
    // Positive steps scroll a list toward its end.
    void Wheel(Vec2 screen, float steps);
    // A pointer left the window or the game lost focus: releases without a click.
    void Cancel(int pointer);

    // The latest pointer position, in screen points.
    Vec2 position() const { return position_; }
    // The topmost object that takes the pointer at this screen point, if any.
    GameObject* HitTest(Vec2 screen) const;

    // Keyboard and controller. The focus moves over the pressable buttons of the topmost
    // canvas that has any (with those that keep their presses over it, see TakesPressesOver),
    // in reading order, and wraps; a list scrolls to show its focused row. Press clicks the
    // focused button; the scroll keys scroll its list, or the topmost list shown.
    void Navigate(Navigation key);
    Button* focused() const { return focused_.get(); }
    // Forgets the focus: a pointer press, or "back" closing the screen it was on.
    void ClearFocus();
    // Drawn round the focused button, hidden without one; the scene supplies it.
    Ref<GameObject> focusRing;

private:
    struct Press {
        Ref<Button> button;
        Ref<ScrollView> list;
        Ref<GameObject> target;
        Vec2 start;
        Vec2 last;
        bool dragging = false;
    };
    void Hover(int pointer, GameObject* hit);
    Vec2 ToScene(Vec2 screen) const;
    // The buttons the focus moves over, and the order of the canvas they are on.
    std::vector<Button*> FocusableButtons(int* topmostOrder) const;
    void PlaceFocusRing();

    Scene& scene_;
    Vec2 position_;
    std::map<int, Press> presses_;
    std::map<int, Ref<GameObject>> hovered_;
    Ref<Button> focused_;
    int focusedOrder_ = 0;  // the topmost canvas when the focus moved: another on top starts over
};

}  // namespace engine
