#include "engine/sdl/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene.hpp"

namespace engine::sdl {
namespace {

// A held button shrinks a little under the finger, with everything on it.
constexpr float PressedScale = 0.95f;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The colour a button lays over its own image: pressed, normal or not pressable.
Color ButtonTint(const Button& button) {
    if (!button.interactable) return button.disabledColor;
    return button.pressed ? button.pressedColor : button.normalColor;
}

Affine2D ScaleAbout(Vec2 centre, float scale) {
    return {scale, 0, 0, scale, centre.x * (1 - scale), centre.y * (1 - scale)};
}

// Scene units to pixels for this object, pressed buttons above it included.
Affine2D ObjectToPixels(const GameObject& object, const Affine2D& sceneToPixels) {
    Affine2D pressed;
    for (const GameObject* holder = &object; holder; holder = holder->parent()) {
        const Button* button = holder->GetComponent<Button>();
        if (button && button->pressed && button->interactable) {
            const Vec3 pivot = holder->position();
            pressed = ScaleAbout({pivot.x, pivot.y}, PressedScale).Then(pressed);
        }
    }
    return sceneToPixels.Then(pressed).Then(object.WorldMatrix());
}

PixelRect ToPixels(const Rect& sceneRect, const Affine2D& sceneToPixels) {
    const Vec2 a = sceneToPixels.Apply({sceneRect.x, sceneRect.y});
    const Vec2 b = sceneToPixels.Apply({sceneRect.x + sceneRect.width, sceneRect.y + sceneRect.height});
    const int left = static_cast<int>(std::floor(std::min(a.x, b.x)));
    const int top = static_cast<int>(std::floor(std::min(a.y, b.y)));
    const int right = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    return {left, top, right - left, bottom - top};
}

struct Placement {
    Affine2D toPixels;
    Rect area;
    PixelRect clip;
};

// Lists clip their rows; rows scrolled wholly out of view are left out.
bool ClipToLists(const GameObject& object, const Affine2D& sceneToPixels, PixelRect& clip) {
    bool inList = false;
    for (const GameObject* parent = object.parent(); parent; parent = parent->parent()) {
        if (!parent->GetComponent<ScrollView>()) continue;
        clip = Intersection(clip, ToPixels(parent->WorldRect(), sceneToPixels));
        inList = true;
    }
    if (!inList) return true;
    const PixelRect own = Intersection(clip, ToPixels(object.WorldRect(), sceneToPixels));
    return !own.empty();
}

DrawItem Placed(DrawKind kind, const Placement& at) {
    DrawItem item;
    item.kind = kind;
    item.toPixels = at.toPixels;
    item.area = at.area;
    item.clip = at.clip;
    return item;
}

void AddImage(const Image& image, const Button* button, const Placement& at, DrawList& list) {
    if (!image.enabled || image.fillAmount <= 0) return;
    DrawItem item = Placed(image.sprite.empty() ? DrawKind::Panel : DrawKind::Sprite, at);
    item.color = button ? Multiply(image.color, ButtonTint(*button)) : image.color;
    item.fill = std::min(image.fillAmount, 1.0f);
    item.cornerRadius = image.cornerRadius;
    item.content = image.sprite;
    if (item.color.a > 0) list.push_back(std::move(item));
}

void AddSlider(const Slider& slider, const Placement& at, DrawList& list) {
    DrawItem track = Placed(DrawKind::Panel, at);
    track.color = slider.background;
    track.cornerRadius = slider.cornerRadius;
    list.push_back(track);
    const float share = std::clamp(slider.normalized(), 0.0f, 1.0f);
    if (share <= 0) return;
    DrawItem filled = track;
    filled.color = slider.fill;
    filled.area.width *= share;
    list.push_back(filled);
}

void AddText(const Text& text, const Placement& at, DrawList& list) {
    if (!text.enabled || text.text.empty() || text.color.a <= 0 || text.fontSize <= 0) return;
    DrawItem item = Placed(DrawKind::Text, at);
    item.color = text.color;
    item.content = text.text;
    item.fontSize = text.fontSize;
    item.bold = text.bold;
    item.wrap = text.wrap;
    item.alignment = text.alignment;
    list.push_back(std::move(item));
}

}  // namespace

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

DrawList BuildDrawList(const Scene& scene, const Viewport& viewport) {
    const Affine2D sceneToPixels = viewport.SceneToPixels();
    const PixelRect screen{static_cast<int>(viewport.offset.x), static_cast<int>(viewport.offset.y),
                           static_cast<int>(std::lround(viewport.logical.x * viewport.scale)),
                           static_cast<int>(std::lround(viewport.logical.y * viewport.scale))};
    DrawList list;
    for (const GameObject* object : scene.DrawOrder()) {
        Placement at{{}, {}, screen};
        if (!ClipToLists(*object, sceneToPixels, at.clip)) continue;
        at.toPixels = ObjectToPixels(*object, sceneToPixels);
        const Vec2 size = object->Size();
        at.area = {-object->transform.pivot.x * size.x, -object->transform.pivot.y * size.y, size.x, size.y};
        if (const Image* image = object->GetComponent<Image>())
            AddImage(*image, object->GetComponent<Button>(), at, list);
        if (const Slider* slider = object->GetComponent<Slider>()) AddSlider(*slider, at, list);
        if (const Text* text = object->GetComponent<Text>()) AddText(*text, at, list);
    }
    return list;
}

}  // namespace engine::sdl
