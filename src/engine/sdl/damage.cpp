#include "engine/sdl/damage.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::sdl {
namespace {

// Each area is one more pass over the draw list; past this many, the closest are joined.
constexpr std::size_t MaxAreas = 6;
// Two areas whose joint rectangle wastes less than this many pixels are drawn as one.
constexpr std::int64_t JoinWaste = 64 * 64;
// Beyond this many comparisons the lists are taken as changed wholesale in the middle.
constexpr std::size_t MaxComparisons = 250'000;

std::int64_t Area(const PixelRect& rect) { return rect.empty() ? 0 : std::int64_t{rect.width} * rect.height; }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Pixels the joint rectangle covers that neither of the two does.
std::int64_t Waste(const PixelRect& a, const PixelRect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b) + Area(Intersection(a, b));
}

// Marks the items of both lists that belong to a longest common run, in order: those
// are drawn alike before and after, everything else has changed. Equal beginnings and
// ends are matched first; only the middle is compared item by item.
void MarkUnchanged(const DrawList& before, const DrawList& after, std::vector<bool>& keptBefore,
                   std::vector<bool>& keptAfter) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        keptBefore[head] = keptAfter[head] = true;
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        keptBefore[before.size() - 1 - tail] = keptAfter[after.size() - 1 - tail] = true;
        ++tail;
    }
    const std::size_t rows = before.size() - head - tail, columns = after.size() - head - tail;
    if (rows == 0 || columns == 0 || rows * columns > MaxComparisons) return;
    // common[i][j]: the longest common run of before[head + i..] and after[head + j..].
    std::vector<std::uint32_t> common((rows + 1) * (columns + 1), 0);
    const auto at = [columns](std::size_t i, std::size_t j) { return i * (columns + 1) + j; };
    for (std::size_t i = rows; i-- > 0;)
        for (std::size_t j = columns; j-- > 0;)
            common[at(i, j)] = before[head + i] == after[head + j]
                                   ? common[at(i + 1, j + 1)] + 1
                                   : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
    for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
        if (before[head + i] == after[head + j]) {
            keptBefore[head + i++] = keptAfter[head + j++] = true;
        } else if (common[at(i + 1, j)] >= common[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
}

void Join(std::vector<PixelRect>& areas) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !joined; ++j)
                if (Waste(areas[i], areas[j]) < JoinWaste) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    while (areas.size() > MaxAreas) {
        std::size_t bestI = 0, bestJ = 1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                if (Waste(areas[i], areas[j]) < Waste(areas[bestI], areas[bestJ])) bestI = i, bestJ = j;
        areas[bestI] = Union(areas[bestI], areas[bestJ]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

}  // namespace

std::vector<PixelRect> ChangedAreas(const PlacedList& before, const PlacedList& after) {
    std::vector<bool> keptBefore(before.items.size(), false), keptAfter(after.items.size(), false);
    MarkUnchanged(before.items, after.items, keptBefore, keptAfter);
    std::vector<PixelRect> areas;
    const auto add = [&areas](const std::vector<PixelRect>& bounds, const std::vector<bool>& kept) {
        for (std::size_t i = 0; i < bounds.size(); ++i)
            if (!kept[i] && !bounds[i].empty()) areas.push_back(bounds[i]);
    };
    add(before.bounds, keptBefore);
    add(after.bounds, keptAfter);
    Join(areas);
    return areas;
}

}  // namespace engine::sdl
