#include "engine/back_event.hpp"

#include <vector>

#include "engine/input.hpp"
#include "engine/scene.hpp"

namespace engine {

void SendBack(Scene& scene) {
    // The focus was on the screen that closes.
    scene.input().ClearFocus();
    // Found first, told after: a listener may change the scene it answers in.
    std::vector<Ref<Component>> listeners;
    for (const auto& root : scene.roots())
        for (Component* component : root->GetComponentsInChildren<Component>())
            if (dynamic_cast<BackListener*>(component) && component->gameObject().activeInHierarchy())
                listeners.emplace_back(component);
    for (const Ref<Component>& listener : listeners)
        if (auto* back = dynamic_cast<BackListener*>(listener.get())) back->OnBack();
}

}  // namespace engine
