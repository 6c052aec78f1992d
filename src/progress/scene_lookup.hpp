#pragma once
// Components that the game finds by their object's name in the loaded scene, as the rows'
// buttons find the screen logic and the banner finds its widgets.

#include <string_view>

#include "engine/scene.hpp"

namespace bakehouse {

// Component T on the loaded scene's first object named `objectName`, or null.
template <typename T>
T* FindComponentOn(std::string_view objectName) {
    const engine::Scene* scene = engine::Scene::Active();
    const engine::GameObject* object = scene ? scene->Find(objectName) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace bakehouse
