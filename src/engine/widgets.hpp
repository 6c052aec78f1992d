#pragma once
// The widget model: components holding plain data that the back-end draws and the
// pointer dispatch hits. Nothing here knows how pixels are made. What is drawn is held
// in Drawn fields, which count their changes (engine/drawn.hpp).

#include <functional>
#include <string>
#include <vector>

#include "engine/drawn.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace engine {

// A root of drawing: canvases are drawn in ascending order, later siblings on top.
class Canvas final : public Component {
public:
    Drawn<bool> enabled{true};
    Drawn<int> sortOrder{0};
};

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
public:
    DrawnString text;
    Drawn<int> fontSize{20};
    DrawnColor color{Color::Hex(0x4a2c17)};
    Drawn<TextAlign> alignment{TextAlign::Center};
    Drawn<bool> bold{false};
    // Long text breaks into lines at the object's width; otherwise it stays on one line.
    Drawn<bool> wrap{false};
    Drawn<bool> enabled{true};
    // A ring of this colour and width (scene units) round the letters, so the text reads
    // on any ground; none while the width is 0.
    DrawnColor outline{Color{0, 0, 0, 1}};
    Drawn<float> outlineWidth{0};
};

// Writes `text` into `widget` when the widget is still there.
void SetText(const Ref<Text>& widget, std::string text);

class Image final : public Component {
public:
    // Sprite name under assets/sprites (without ".svg"); empty draws a flat colour.
    DrawnString sprite;
    DrawnColor color;
    // Share drawn from the left, 0 to 1 (a horizontal fill).
    Drawn<float> fillAmount{1};
    // Corner radius of a flat-colour rectangle, in scene units.
    Drawn<float> cornerRadius{0};
    Drawn<bool> enabled{true};
    // Hit by the pointer (stops taps from reaching what lies beneath).
    bool raycastTarget = false;
    // Carries on over the window's spare sides, in mirrored copies, where the window has
    // another shape than the screen (a background; a bar as wide as the screen).
    bool backdrop = false;
};

class Slider final : public Component {
public:
    Drawn<float> minValue{0};
    Drawn<float> maxValue{1};
    DrawnColor background{Color::Hex(0xc9b49a)};
    DrawnColor fill{Color::Hex(0xe8892a)};
    Drawn<float> cornerRadius{6};
    float value() const { return value_; }
    void SetValue(float value);
    // Filled share from 0 to 1.
    float normalized() const;

private:
    Drawn<float> value_{0};
};

class Button final : public Component {
public:
    Drawn<bool> interactable{true};
    DrawnColor normalColor{Color::Hex(0xffffff)};
    DrawnColor pressedColor{Color::Hex(0xd9c7ad)};
    DrawnColor disabledColor{Color::Hex(0xc9b49a, 0.8f)};
    // True while a pointer holds it down (the back-end draws the pressed look).
    Drawn<bool> pressed{false};

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // What a completed press does: every listener, in the order added.
    void Click();

private:
    std::vector<std::function<void()>> listeners_;
};

// Components that want the pointer's own notifications derive from this too.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerClick() {}
};

// A vertical list: rows are the children of `content`, stacked from the top with
// `spacing` between them, clipped to this object's rectangle and scrolled by drag or wheel.
class ScrollView final : public Component {
public:
    Ref<GameObject> content;
    float spacing = 8;
    float padding = 8;

    float scrollOffset() const { return offset_; }
    void ScrollBy(float delta);
    // Places the rows; the scene calls it before a frame is drawn or hit.
    void Layout();
    float ContentHeight() const;

private:
    Drawn<float> offset_{0};
};

class Camera final : public Component {
public:
    float nearClipPlane = 0.3f;
    // Screen points are logical pixels from the lower-left corner; the scene origin is the
    // screen's centre.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
