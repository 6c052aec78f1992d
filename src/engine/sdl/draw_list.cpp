#include "engine/sdl/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene.hpp"
#include "engine/sdl/backdrop.hpp"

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

PixelRect ToPixels(const Rect& sceneRect, const Affine2D& sceneToPixels) {
    const Vec2 a = sceneToPixels.Apply({sceneRect.x, sceneRect.y});
    const Vec2 b = sceneToPixels.Apply({sceneRect.x + sceneRect.width, sceneRect.y + sceneRect.height});
    const int left = static_cast<int>(std::floor(std::min(a.x, b.x)));
    const int top = static_cast<int>(std::floor(std::min(a.y, b.y)));
    const int right = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    return {left, top, right - left, bottom - top};
}

// One object as the walk down the tree finds it: where its frame sits, its size, how
// held buttons above it shrink it (in scene units, after `toScene`), and the lists that
// clip it; and what of that it hands down to its children.
struct Frame {
    const GameObject* object = nullptr;
    Affine2D toScene;
    Vec2 size;
    Affine2D pressed;
    PixelRect clip;
    bool inList = false;
    PixelRect childClip;
    bool childInList = false;
};

Frame Under(const Frame* parent, const GameObject& object, Vec2 screenSize, const PixelRect& screen,
            const Affine2D& sceneToPixels) {
    Frame frame;
    frame.object = &object;
    if (parent) {
        frame.toScene = parent->toScene.Then(object.MatrixIn(parent->size, parent->object->transform.pivot));
        frame.size = object.SizeIn(parent->size);
        frame.pressed = parent->pressed;
        frame.clip = parent->childClip;
        frame.inList = parent->childInList;
    } else {
        // Root objects hang from the screen, whose centre is the scene origin.
        frame.toScene = Affine2D{}.Then(object.MatrixIn(screenSize, {0.5f, 0.5f}));
        frame.size = object.SizeIn(screenSize);
        frame.clip = screen;
    }
    const Button* button = object.GetComponent<Button>();
    if (button && button->pressed && button->interactable)
        frame.pressed = frame.pressed.Then(ScaleAbout(frame.toScene.Apply({0, 0}), PressedScale));
    // Lists clip their rows.
    frame.childClip = frame.clip;
    frame.childInList = frame.inList;
    if (object.GetComponent<ScrollView>()) {
        frame.childClip = Intersection(frame.clip, ToPixels(object.BoundsThrough(frame.toScene, frame.size), sceneToPixels));
        frame.childInList = true;
    }
    return frame;
}

struct Placement {
    Affine2D toPixels;
    Rect area;
    PixelRect clip;
};

DrawItem Placed(DrawKind kind, const Placement& at) {
    DrawItem item;
    item.kind = kind;
    item.toPixels = at.toPixels;
    item.area = at.area;
    item.clip = at.clip;
    return item;
}

void AddImage(const Image& image, const Button* button, const Placement& at, const Viewport& viewport,
              DrawList& list) {
    if (!image.enabled || image.fillAmount <= 0) return;
    DrawItem item = Placed(image.sprite.empty() ? DrawKind::Panel : DrawKind::Sprite, at);
    item.color = button ? Multiply(image.color, ButtonTint(*button)) : Color(image.color);
    item.fill = std::min(float{image.fillAmount}, 1.0f);
    item.cornerRadius = image.cornerRadius;
    item.content = image.sprite;
    if (item.color.a <= 0) return;
    if (image.backdrop) AddBackdropCopies(item, viewport, list);
    list.push_back(std::move(item));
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
    if (text.outlineWidth > 0) {
        // The outline is the text itself in the outline's colour, set eight times around
        // the letters: one texture, drawn under them.
        DrawItem ring = item;
        ring.color = text.outline;
        ring.color.a *= text.color.a;
        constexpr float Diagonal = 0.7071f;
        const std::pair<float, float> around[] = {{1, 0},         {-1, 0},         {0, 1},         {0, -1},
                                                  {Diagonal, Diagonal}, {-Diagonal, Diagonal}, {Diagonal, -Diagonal},
                                                  {-Diagonal, -Diagonal}};
        for (const auto& [x, y] : around) {
            ring.toPixels = at.toPixels.Then({1, 0, 0, 1, x * text.outlineWidth, y * text.outlineWidth});
            list.push_back(ring);
        }
    }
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
    std::vector<Frame> path;  // the object's ancestors, root first
    for (const GameObject* object : scene.DrawOrder()) {
        // The draw order goes down each tree depth first, so the parent is on the path.
        while (!path.empty() && path.back().object != object->parent()) path.pop_back();
        path.push_back(Under(path.empty() ? nullptr : &path.back(), *object, scene.screenSize(), screen, sceneToPixels));
        const Frame& frame = path.back();
        // Rows scrolled wholly out of their list's view are left out.
        if (frame.inList &&
            Intersection(frame.clip, ToPixels(object->BoundsThrough(frame.toScene, frame.size), sceneToPixels)).empty())
            continue;
        const Vec2 size = frame.size;
        const Placement at{sceneToPixels.Then(frame.pressed).Then(frame.toScene),
                           {-object->transform.pivot.x * size.x, -object->transform.pivot.y * size.y, size.x, size.y},
                           frame.clip};
        if (const Image* image = object->GetComponent<Image>())
            AddImage(*image, object->GetComponent<Button>(), at, viewport, list);
        if (const Slider* slider = object->GetComponent<Slider>()) AddSlider(*slider, at, list);
        if (const Text* text = object->GetComponent<Text>()) AddText(*text, at, list);
    }
    // Geometry that is not a number or infinite (a widget fed a 0/0) is never handed to SDL.
    std::erase_if(list, [](const DrawItem& item) {
        const Affine2D& m = item.toPixels;
        const Rect& r = item.area;
        return !std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty + r.x + r.y + r.width + r.height + item.fill);
    });
    return list;
}

}  // namespace engine::sdl
