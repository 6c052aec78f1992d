#pragma once
// Tables loaded from a save are repaired rather than rejected: the saved table takes the
// length of the default one, and a position keeps its saved element only when that
// element carries the position's Id; any other position gets the default element.

#include <cstddef>
#include <memory>
#include <vector>

namespace bakehouse {

// `adopt(saved, fallback)` copies the game's fixed data (names, tiers, requirements) from
// the default element into a saved element that is kept.
template <typename Element, typename Adopt>
void MergeWithDefaults(std::vector<std::shared_ptr<Element>>& saved,
                       const std::vector<std::shared_ptr<Element>>& defaults, Adopt adopt) {
    saved.resize(defaults.size());
    for (const auto& fallback : defaults) {
        auto& slot = saved[static_cast<std::size_t>(fallback->Id)];
        if (slot && slot->Id == fallback->Id)
            adopt(*slot, *fallback);
        else
            slot = fallback;
    }
}

}  // namespace bakehouse
