/*
 * Clamps slider values, runs button listeners, and stacks and scrolls the active children of a
 * scroll view's content. Layout calls ScrollBy, which bounds the offset by ContentHeight, before
 * turning that offset into row positions, so measuring and placing must count rows, spacing and
 * padding alike.
 */
#include "engine/widgets.hpp"

#include <algorithm>
#include <utility>

#include "engine/scene.hpp"

namespace engine {

void SetText(const Ref<Text>& widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

void Slider::SetValue(float value) { value_ = std::clamp(value, float{minValue}, float{maxValue}); }

// A range of zero width yields 0, which avoids a division by zero.
float Slider::normalized() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }

void Button::Click() {
    // A listener may add or remove listeners; run the ones present at the press.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

float ScrollView::ContentHeight() const {
    GameObject* rows = content.get();
    if (!rows) return 0;
    float height = padding;
    bool first = true;
    for (const auto& row : rows->children()) {
        if (!row->activeSelf()) continue;
        if (!first) height += spacing;
        height += row->transform.sizeDelta.y;
        first = false;
    }
    return height + padding;
}

void ScrollView::ScrollBy(float delta) {
    // Content shorter than the view gives an overflow of 0, which pins the offset to the top.
    const float overflow = std::max(0.0f, ContentHeight() - gameObject().Size().y);
    offset_ = std::clamp(offset_ + delta, 0.0f, overflow);
}

void ScrollView::Layout() {
    GameObject* rows = content.get();
    if (!rows) return;
    ScrollBy(0);  // keeps the offset valid when rows come and go
    // y grows upward, so a positive offset lifts the rows: with padding 8 and offset 20 the first
    // row starts at 12.
    float top = -padding + offset_;
    for (const auto& row : rows->children()) {
        if (!row->activeSelf()) continue;
        Transform& t = row->transform;
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.sizeDelta.x = -2 * padding;
        t.localPosition = {0, top, 0};
        top -= t.sizeDelta.y + spacing;
    }
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = scene().screenSize();
    return {screen.x - size.x / 2, screen.y - size.y / 2, screen.z};
}

}  // namespace engine
