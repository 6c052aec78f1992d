#pragma once
// Tables of element records (catalogues, statistics, ...): their merge with the game's
// default tables when a save is loaded, and the list rows that show them.

#include <initializer_list>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.hpp"
#include "engine/scene.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

template <typename Element>
using ElementTable = std::vector<std::shared_ptr<Element>>;

// The element at position `id`, or null when the table is absent, too short or holds none.
template <typename Element>
Element* ElementAt(const OptionalArray<std::shared_ptr<Element>>& table, int id) {
    if (!table || id < 0 || static_cast<std::size_t>(id) >= table->size()) return nullptr;
    return (*table)[static_cast<std::size_t>(id)].get();
}

// First step of a merge: an absent table becomes `defaults`; any other keeps its entries
// at their positions, cut or padded with empty positions to the defaults' length.
template <typename Element>
ElementTable<Element> FitToDefaultLength(const OptionalArray<std::shared_ptr<Element>>& saved,
                                         ElementTable<Element> defaults) {
    if (!saved) return defaults;
    ElementTable<Element> table = *saved;
    table.resize(defaults.size());
    return table;
}

// Second step: for each default element d, a saved element at position d.Id that has
// that Id keeps its progress and takes from d what `refresh` copies; any other position
// (empty, or holding another Id) gets d itself. The result has entry i at position i.
template <typename Element, typename Refresh>
ElementTable<Element> MergeByPositionAndId(ElementTable<Element> table, ElementTable<Element> defaults,
                                           const Refresh& refresh) {
    for (std::shared_ptr<Element>& fresh : defaults) {
        std::shared_ptr<Element>& slot = table[static_cast<std::size_t>(fresh->Id)];
        if (slot && slot->Id == fresh->Id)
            refresh(*slot, *fresh);
        else
            slot = std::move(fresh);
    }
    return table;
}

// A damaged or crafted save may hold one element object in several slots, of one table
// or of several; merging each slot into that one object would make a producer and an
// upgrade one entry. Every slot after the first that holds it gets a copy of its own.
template <typename Element>
void SeparateSharedElements(std::initializer_list<OptionalArray<std::shared_ptr<Element>>*> tables) {
    std::set<const Element*> taken;
    for (OptionalArray<std::shared_ptr<Element>>* table : tables) {
        if (!table || !*table) continue;
        for (std::shared_ptr<Element>& slot : **table)
            if (slot && !taken.insert(slot.get()).second) slot = std::make_shared<Element>(*slot);
    }
}

// The row views of a list: component T of each shown child of `panel`, in child order.
// The rows of a hidden page are not shown, so a hidden list yields none.
template <typename T>
std::vector<T*> ShownRowViews(const engine::GameObject* panel) {
    std::vector<T*> rows;
    if (!panel || !panel->activeInHierarchy()) return rows;
    for (const auto& child : panel->children())
        if (child->activeSelf())
            if (T* row = child->GetComponent<T>()) rows.push_back(row);
    return rows;
}

// A new row at the end of the list `content`: the row template `prefab` at full scale, and
// its view T (null when the template has none). The list's layout places the row.
template <typename T>
T* AddRowView(engine::Scene& scene, std::string_view prefab, engine::GameObject& content) {
    engine::GameObject* row = scene.Instantiate(prefab, content.position(), 0, &content);
    if (!row) return nullptr;
    row->transform.localScale = {1, 1, 1};
    return row->GetComponent<T>();
}

}  // namespace bakehouse
