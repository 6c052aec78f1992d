#include "engine/input.hpp"

#include <cmath>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

// Travel before a press on a list turns into a scroll, in logical pixels.
constexpr float DragThreshold = 12;
constexpr float WheelStep = 60;

template <typename T>
T* FindInParents(GameObject* object) {
    for (; object; object = object->parent())
        if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

bool TakesPointer(const GameObject& object) {
    if (object.GetComponent<Button>() || object.GetComponent<ScrollView>()) return true;
    if (const Image* image = object.GetComponent<Image>(); image && image->raycastTarget && image->enabled) return true;
    for (const auto& component : object.components())
        if (dynamic_cast<const PointerListener*>(component.get())) return true;
    return false;
}

bool Covers(const GameObject& object, Vec2 point) {
    const Rect r = object.WorldRect();
    if (!r.Contains(point)) return false;
    if (!object.GetComponent<RoundHitArea>()) return true;
    const float dx = (point.x - r.x) / r.width * 2 - 1;
    const float dy = (point.y - r.y) / r.height * 2 - 1;
    return dx * dx + dy * dy <= 1;
}

// Lists clip their rows: a row scrolled out of view takes no taps.
bool InsideClippingLists(const GameObject& object, Vec2 point) {
    for (const GameObject* parent = object.parent(); parent; parent = parent->parent())
        if (parent->GetComponent<ScrollView>() && !parent->WorldRect().Contains(point)) return false;
    return true;
}

// The sort order of the canvas the object is drawn on.
int CanvasOrder(const GameObject& object) {
    const GameObject* root = &object;
    while (root->parent()) root = root->parent();
    const Canvas* canvas = root->GetComponent<Canvas>();
    return canvas ? canvas->sortOrder : 0;
}

void NotifyListeners(GameObject* object, void (PointerListener::*notify)()) {
    for (; object; object = object->parent())
        for (const auto& component : object->components())
            if (auto* listener = dynamic_cast<PointerListener*>(component.get())) (listener->*notify)();
}

}  // namespace

Vec2 PointerInput::ToScene(Vec2 screen) const {
    const Vec2 size = scene_.screenSize();
    return {screen.x - size.x / 2, screen.y - size.y / 2};
}

GameObject* PointerInput::HitTest(Vec2 screen) const {
    const Vec2 point = ToScene(screen);
    const auto order = scene_.DrawOrder();
    GameObject* hit = nullptr;
    for (auto it = order.rbegin(); it != order.rend() && !hit; ++it)
        if (TakesPointer(**it) && Covers(**it, point) && InsideClippingLists(**it, point)) hit = *it;
    if (!hit) return nullptr;
    const int hitOrder = CanvasOrder(*hit);
    for (GameObject* object : order) {
        const auto* claim = object->GetComponent<TakesPressesOver>();
        if (claim && object != hit && hitOrder < claim->belowOrder && CanvasOrder(*object) < hitOrder &&
            TakesPointer(*object) && Covers(*object, point))
            return object;
    }
    return hit;
}

void PointerInput::Hover(int pointer, GameObject* hit) {
    Ref<GameObject>& current = hovered_[pointer];
    if (current.get() == hit) return;
    if (current) NotifyListeners(current.get(), &PointerListener::OnPointerExit);
    current = hit;
    if (hit) NotifyListeners(hit, &PointerListener::OnPointerEnter);
}

void PointerInput::Down(int pointer, Vec2 screen) {
    position_ = screen;
    GameObject* hit = HitTest(screen);
    Hover(pointer, hit);
    Press press;
    press.target = hit;
    press.start = press.last = screen;
    Button* button = FindInParents<Button>(hit);
    if (button && button->interactable) {
        button->pressed = true;
        press.button = button;
    }
    press.list = FindInParents<ScrollView>(hit);
    presses_[pointer] = press;
}

void PointerInput::Move(int pointer, Vec2 screen) {
    position_ = screen;
    auto it = presses_.find(pointer);
    if (it == presses_.end()) {
        if (pointer == Mouse) Hover(pointer, HitTest(screen));
        return;
    }
    Press& press = it->second;
    if (!press.dragging && press.list && std::abs(screen.y - press.start.y) > DragThreshold) {
        press.dragging = true;
        if (press.button) press.button->pressed = false;
        press.button = nullptr;
    }
    if (press.dragging && press.list) press.list->ScrollBy(screen.y - press.last.y);
    press.last = screen;
}

void PointerInput::Up(int pointer, Vec2 screen) {
    position_ = screen;
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    const Press press = it->second;
    presses_.erase(it);
    if (Button* button = press.button.get()) button->pressed = false;
    if (press.dragging) return;
    GameObject* hit = HitTest(screen);
    if (hit && hit == press.target.get()) NotifyListeners(hit, &PointerListener::OnPointerClick);
    Button* released = FindInParents<Button>(hit);
    if (released && released == press.button.get() && released->interactable) released->Click();
    if (pointer != Mouse) Hover(pointer, nullptr);
}

void PointerInput::Wheel(Vec2 screen, float steps) {
    if (ScrollView* list = FindInParents<ScrollView>(HitTest(screen))) list->ScrollBy(steps * WheelStep);
}

void PointerInput::Cancel(int pointer) {
    auto it = presses_.find(pointer);
    if (it != presses_.end()) {
        if (Button* button = it->second.button.get()) button->pressed = false;
        presses_.erase(it);
    }
    Hover(pointer, nullptr);
}

}  // namespace engine
