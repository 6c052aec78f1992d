#pragma once
// Components that the game finds by their object's name in the loaded scene, as the rows'
// buttons find the screen logic and the banner finds its widgets.

#include <string_view>
#include <vector>

#include "engine/scene.hpp"

namespace bakehouse {

// Component T on the loaded scene's first object named `objectName`, or null.
template <typename T>
T* FindComponentOn(std::string_view objectName) {
    const engine::Scene* scene = engine::Scene::Active();
    const engine::GameObject* object = scene ? scene->Find(objectName) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// The row views T of the list content named `contentName`, in child order. Rows on a page
// that is not shown are kept current too, so the page is right the moment it shows.
template <typename T>
std::vector<T*> RowViewsUnder(const engine::Scene& scene, std::string_view contentName) {
    const engine::GameObject* content = scene.Find(contentName);
    return content ? content->GetComponentsInChildren<T>() : std::vector<T*>{};
}

}  // namespace bakehouse
