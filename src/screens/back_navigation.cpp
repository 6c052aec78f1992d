#include "screens/back_navigation.hpp"

#include <cstddef>

#include "engine/scene.hpp"

namespace bakehouse {
namespace {

// Where the canvas's root stands among the scene's roots: a later root is drawn over an
// earlier one of the same order.
std::size_t RootPlace(const engine::Scene& scene, const engine::Canvas& canvas) {
    const engine::GameObject* root = &canvas.gameObject();
    while (root->parent()) root = root->parent();
    const auto& roots = scene.roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == root) return i;
    return 0;
}

}  // namespace

void BackNavigation::OnBack() {
    const Closable* topmost = nullptr;
    for (const Closable& closable : closables) {
        if (!closable.canvas || !closable.isOpen || !closable.isOpen()) continue;
        if (topmost) {
            const int order = closable.canvas->sortOrder, topOrder = topmost->canvas->sortOrder;
            if (order < topOrder) continue;
            if (order == topOrder &&
                RootPlace(scene(), *closable.canvas) < RootPlace(scene(), *topmost->canvas))
                continue;
        }
        topmost = &closable;
    }
    if (topmost && topmost->close) topmost->close();
}

}  // namespace bakehouse
