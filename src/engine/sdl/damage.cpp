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

// Past this many areas they are first gathered into squares of TileSize pixels: a storm
// of taps scatters hundreds of small changes over the screen.
constexpr std::size_t MaxAreasBeforeTiles = 32;
constexpr int TileSize = 32;

// The tiles that the areas touch, as rectangles: the runs of touched tiles in each row of
// tiles, a run joined with the one below it where both span the same tiles.
std::vector<PixelRect> Tiled(const std::vector<PixelRect>& areas) {
    PixelRect bounds = areas.front();
    for (const PixelRect& area : areas) bounds = Union(bounds, area);
    const int columns = (bounds.width + TileSize - 1) / TileSize, rows = (bounds.height + TileSize - 1) / TileSize;
    std::vector<bool> touched(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), false);
    const auto at = [columns](int column, int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    };
    for (const PixelRect& area : areas)
        for (int row = (area.y - bounds.y) / TileSize; row <= (area.y + area.height - 1 - bounds.y) / TileSize; ++row)
            for (int column = (area.x - bounds.x) / TileSize;
                 column <= (area.x + area.width - 1 - bounds.x) / TileSize; ++column)
                touched[at(column, row)] = true;
    std::vector<PixelRect> tiled;
    std::vector<std::size_t> openAbove;  // the rectangles that reach down to the row above
    for (int row = 0; row < rows; ++row) {
        std::vector<std::size_t> openHere;
        for (int column = 0; column < columns;) {
            if (!touched[at(column, row)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && touched[at(column, row)]) ++column;
            const PixelRect run{bounds.x + first * TileSize, bounds.y + row * TileSize, (column - first) * TileSize,
                                TileSize};
            const auto above = std::find_if(openAbove.begin(), openAbove.end(), [&](std::size_t i) {
                return tiled[i].x == run.x && tiled[i].width == run.width;
            });
            if (above != openAbove.end()) {
                tiled[*above].height += TileSize;
                openHere.push_back(*above);
            } else {
                openHere.push_back(tiled.size());
                tiled.push_back(run);
            }
        }
        openAbove = std::move(openHere);
    }
    // Within the areas' own bounds: the last row and column of tiles may stick out.
    for (PixelRect& rect : tiled) rect = Intersection(rect, bounds);
    return tiled;
}

// Joins the pair of areas whose joint rectangle wastes least, again and again, while that
// waste is small or there are more than a handful. Each area keeps its cheapest partner,
// and only the areas that a join touches look for theirs again.
void Join(std::vector<PixelRect>& areas) {
    if (areas.size() > MaxAreasBeforeTiles) areas = Tiled(areas);
    const std::size_t count = areas.size();
    if (count < 2) return;
    constexpr std::int64_t Nobody = INT64_MAX;
    std::vector<bool> gone(count, false);
    std::vector<std::size_t> partner(count, 0);
    std::vector<std::int64_t> cost(count, Nobody);
    const auto findPartner = [&](std::size_t i) {
        cost[i] = Nobody;
        for (std::size_t k = 0; k < count; ++k) {
            if (k == i || gone[k]) continue;
            const std::int64_t waste = Waste(areas[i], areas[k]);
            if (waste < cost[i]) cost[i] = waste, partner[i] = k;
        }
    };
    for (std::size_t i = 0; i < count; ++i) findPartner(i);
    for (std::size_t left = count; left > 1; --left) {
        std::size_t i = 0;
        for (std::size_t k = 1; k < count; ++k)
            if (!gone[k] && (gone[i] || cost[k] < cost[i])) i = k;
        if (cost[i] >= JoinWaste && left <= MaxAreas) break;
        const std::size_t j = partner[i];
        areas[i] = Union(areas[i], areas[j]);
        gone[j] = true;
        findPartner(i);
        for (std::size_t k = 0; k < count; ++k) {
            if (k == i || gone[k]) continue;
            if (partner[k] == i || partner[k] == j) {
                findPartner(k);
            } else if (const std::int64_t waste = Waste(areas[k], areas[i]); waste < cost[k]) {
                cost[k] = waste, partner[k] = i;
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!gone[i]) areas[kept++] = areas[i];
    areas.resize(kept);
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
