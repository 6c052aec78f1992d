#pragma once
// A finger's tap as the window delivers it: a press and a release over the centre of an
// object. Screen points count from the screen's lower-left corner; the scene's origin is
// the screen's centre.

#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/scene.hpp"

namespace bakehouse::testing {

inline engine::Vec2 ScreenCentreOf(const engine::Scene& scene, const engine::GameObject& object) {
    const engine::Rect r = object.WorldRect();
    const engine::Vec2 screen = scene.screenSize();
    return {r.x + r.width / 2 + screen.x / 2, r.y + r.height / 2 + screen.y / 2};
}

inline void TapAt(engine::Scene& scene, engine::Vec2 screenPoint) {
    scene.input().Down(engine::PointerInput::Mouse, screenPoint);
    scene.input().Up(engine::PointerInput::Mouse, screenPoint);
}

inline void TapCentreOf(engine::Scene& scene, const engine::GameObject& object) {
    TapAt(scene, ScreenCentreOf(scene, object));
}

}  // namespace bakehouse::testing
