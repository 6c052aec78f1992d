/*
 * Turns pointer events and navigation keys into hover, click, scroll and focus changes on scene
 * objects. Down records a press for its pointer id, with the object, button and list it landed on;
 * Move may turn that press into a drag, and Up or Cancel ends it. HitTest decides what a screen
 * point lands on, from draw order, hit shape, list clipping and canvas order. The keyboard focus
 * is kept apart from the presses: Navigate moves it over the buttons FocusableButtons returns,
 * Down clears it, and PlaceFocusRing brings the ring in line afterwards.
 */
#include "engine/input.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

// Travel before a press on a list turns into a scroll, in logical pixels.
constexpr float DragThreshold = 12;
constexpr float WheelStep = 60;

// The search starts at the object itself and the nearest match wins; a null object gives null, so
// callers can pass a missed hit straight in.
template <typename T>
T* FindInParents(GameObject* object) {
    for (; object; object = object->parent())
        if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

bool TakesPointer(const GameObject& object) {
    // A button counts even when it is not interactable, so a disabled one still covers what lies
    // under it.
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
    // Maps the point to -1..1 across the rectangle, where the inscribed ellipse is the unit
    // circle. In a 100 by 100 rectangle, 90 across and 90 up gives 0.8 and 0.8; 0.64 + 0.64 is
    // over 1, so that corner misses.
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

// Tells listeners on the object and on each of its parents, so a listener on a container hears
// about its children too.
void NotifyListeners(GameObject* object, void (PointerListener::*notify)()) {
    for (; object; object = object->parent())
        for (const auto& component : object->components())
            if (auto* listener = dynamic_cast<PointerListener*>(component.get())) (listener->*notify)();
}

}  // namespace

Vec2 PointerInput::ToScene(Vec2 screen) const {
    // Moves the origin from the lower-left corner to the centre: on an 800 by 600 screen, (400,
    // 300) becomes (0, 0).
    const Vec2 size = scene_.screenSize();
    return {screen.x - size.x / 2, screen.y - size.y / 2};
}

GameObject* PointerInput::HitTest(Vec2 screen) const {
    const Vec2 point = ToScene(screen);
    const auto order = scene_.DrawOrder();
    GameObject* hit = nullptr;
    // Walked backwards because what is drawn last lies on top.
    for (auto it = order.rbegin(); it != order.rend() && !hit; ++it)
        if (TakesPointer(**it) && Covers(**it, point) && InsideClippingLists(**it, point)) hit = *it;
    if (!hit) return nullptr;
    const int hitOrder = CanvasOrder(*hit);
    // A claim wins only over a hit on a canvas above its own and below belowOrder. A bar on order
    // 0 with belowOrder 10 takes the press from a hit on order 5, but not from one on order 10.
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
    // The old object hears its exit before the new one hears its enter. Moving within the same
    // object tells nobody.
    if (current) NotifyListeners(current.get(), &PointerListener::OnPointerExit);
    current = hit;
    if (hit) NotifyListeners(hit, &PointerListener::OnPointerEnter);
}

void PointerInput::Down(int pointer, Vec2 screen) {
    position_ = screen;
    ClearFocus();
    GameObject* hit = HitTest(screen);
    // A finger has no moves before it lands, so its hover begins with the press.
    Hover(pointer, hit);
    Press press;
    press.target = hit;
    press.start = press.last = screen;
    Button* button = FindInParents<Button>(hit);
    // A button that is not interactable is left out of the press, so Up cannot click it even if it
    // becomes interactable meanwhile.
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
        // Only the mouse hovers without a press. While a pointer is pressed its hover stays as
        // Down set it.
        if (pointer == Mouse) Hover(pointer, HitTest(screen));
        return;
    }
    Press& press = it->second;
    // Only vertical travel counts, and exactly 12 is not yet a drag. Once dragging, the press has
    // lost its button for good, so moving back does not bring the click back.
    if (!press.dragging && press.list && std::abs(screen.y - press.start.y) > DragThreshold) {
        press.dragging = true;
        if (press.button) press.button->pressed = false;
        press.button = nullptr;
    }
    // Scrolls by the step since the last move, not by the whole travel: a press at 100 that moves
    // to 110 and then 115 scrolls by 5.
    if (press.dragging && press.list) press.list->ScrollBy(screen.y - press.last.y);
    press.last = screen;
}

void PointerInput::Up(int pointer, Vec2 screen) {
    position_ = screen;
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    // Copied and erased before listeners or Click run, so the press is already over if one of them
    // calls back into this input.
    const Press press = it->second;
    presses_.erase(it);
    if (Button* button = press.button.get()) button->pressed = false;
    if (press.dragging) return;
    GameObject* hit = HitTest(screen);
    // Listeners need the release on the very object that was pressed. The button below needs only
    // the same Button above both, so a press on its label and a release on its icon still clicks
    // it.
    if (hit && hit == press.target.get()) NotifyListeners(hit, &PointerListener::OnPointerClick);
    Button* released = FindInParents<Button>(hit);
    if (released && released == press.button.get() && released->interactable) released->Click();
    // A lifted finger is nowhere, while the mouse still rests on what it released.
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
    // Listeners under the pointer get their exit even when nothing was pressed.
    Hover(pointer, nullptr);
}

std::vector<Button*> PointerInput::FocusableButtons(int* topmostOrder) const {
    struct Candidate {
        Button* button;
        int order;
    };
    std::vector<Candidate> candidates;
    // Only interactable buttons raise this, so a higher canvas without one does not take the focus
    // away from those below. It is known only after the whole walk, hence the second pass over the
    // candidates.
    int topmost = std::numeric_limits<int>::min();
    for (GameObject* object : scene_.DrawOrder()) {
        Button* button = object->GetComponent<Button>();
        if (!button || !button->interactable) continue;
        const int order = CanvasOrder(*object);
        candidates.push_back({button, order});
        topmost = std::max(topmost, order);
    }
    std::vector<Button*> buttons;
    for (const Candidate& c : candidates) {
        const auto* claim = c.button->gameObject().GetComponent<TakesPressesOver>();
        if (c.order == topmost || (claim && topmost < claim->belowOrder)) buttons.push_back(c.button);
    }
    // Reading order: rows from the top, left to right within a row.
    std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
        const Rect ra = a->gameObject().WorldRect(), rb = b->gameObject().WorldRect();
        // Compares top edges, with y growing upwards. Rounding keeps buttons in one row despite
        // small differences: tops at 100.2 and 99.8 both become 100 and are ordered by x.
        const float ya = std::round(ra.y + ra.height), yb = std::round(rb.y + rb.height);
        if (ya != yb) return ya > yb;
        return ra.x < rb.x;
    });
    *topmostOrder = topmost;
    return buttons;
}

void PointerInput::Navigate(Navigation key) {
    if (key == Navigation::Press) {
        if (Button* button = focused_.get(); button && button->interactable) button->Click();
        // The click may have hidden or moved the button, so the ring is placed again.
        PlaceFocusRing();
        return;
    }
    if (key == Navigation::ScrollUp || key == Navigation::ScrollDown) {
        ScrollView* list = focused_ ? FindInParents<ScrollView>(&focused_->gameObject()) : nullptr;
        if (!list) {
            const auto order = scene_.DrawOrder();
            // With no list around the focus, the list drawn last is taken.
            for (auto it = order.rbegin(); it != order.rend() && !list; ++it) list = (*it)->GetComponent<ScrollView>();
        }
        if (list) {
            list->ScrollBy(key == Navigation::ScrollDown ? WheelStep : -WheelStep);
            list->Layout();
        }
        PlaceFocusRing();
        return;
    }
    int topmost = 0;
    const std::vector<Button*> buttons = FocusableButtons(&topmost);
    if (buttons.empty()) return ClearFocus();
    // A focus from another topmost canvas is dropped, so the search below starts over at one end.
    if (topmost != focusedOrder_) focused_ = nullptr;
    focusedOrder_ = topmost;
    const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    // With no focus, Next takes the first button and Previous the last. Stepping back adds the
    // size before taking 1, so the unsigned index cannot wrap below zero: from 0 of 3 it is (0 + 3
    // - 1) % 3 = 2.
    std::size_t next = 0;
    if (at == buttons.end())
        next = key == Navigation::Next ? 0 : buttons.size() - 1;
    else if (key == Navigation::Next)
        next = (static_cast<std::size_t>(at - buttons.begin()) + 1) % buttons.size();
    else
        next = (static_cast<std::size_t>(at - buttons.begin()) + buttons.size() - 1) % buttons.size();
    focused_ = buttons[next];
    // A row out of its list's view scrolls into it.
    GameObject& object = focused_->gameObject();
    for (GameObject* parent = object.parent(); parent; parent = parent->parent()) {
        auto* list = parent->GetComponent<ScrollView>();
        if (!list) continue;
        const Rect view = parent->WorldRect(), row = object.WorldRect();
        // A view from 0 to 300 and a row from -40 to 20 scroll by 40, lifting the row to the
        // bottom edge. A row from 280 to 340 scrolls by -40, down to the top edge.
        if (row.y < view.y) list->ScrollBy(view.y - row.y);
        if (row.y + row.height > view.y + view.height) list->ScrollBy(view.y + view.height - row.y - row.height);
        // Layout comes before the ring is placed, because the ring is measured from the button's
        // WorldRect.
        list->Layout();
        break;
    }
    PlaceFocusRing();
}

void PointerInput::ClearFocus() {
    focused_ = nullptr;
    PlaceFocusRing();
}

void PointerInput::PlaceFocusRing() {
    GameObject* ring = focusRing.get();
    if (!ring) return;
    Button* button = focused_.get();
    const GameObject* root = button ? &button->gameObject() : nullptr;
    while (root && root->parent()) root = root->parent();
    const Canvas* canvas = root ? root->GetComponent<Canvas>() : nullptr;
    // Not round a button whose screen has closed.
    const bool shown = button && button->gameObject().activeInHierarchy() && (!canvas || canvas->enabled);
    ring->SetActive(shown);
    if (!shown) return;
    // The ring is a child of a canvas that fills the screen: its position is the button's
    // centre in scene units, a little wider than the button all round.
    constexpr float Margin = 6;
    const Rect r = button->gameObject().WorldRect();
    // A button at (10, 20) sized 100 by 40 puts the ring at (60, 40), sized 112 by 52.
    ring->transform.localPosition = Vec3{r.x + r.width / 2, r.y + r.height / 2, 0};
    ring->transform.sizeDelta = Vec2{r.width + 2 * Margin, r.height + 2 * Margin};
}

}  // namespace engine
