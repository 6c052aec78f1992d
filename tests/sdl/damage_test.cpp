/*
 * Checks which parts of the screen ChangedAreas asks to redraw when one frame follows another.
 * Placed builds the frames, and the resulting rectangles are judged from two sides: Covers shows
 * that nothing changed is missed, while Pixels or the number of areas shows that not too much is
 * redrawn. A frame lists its items back to front, so their order matters as well as their places.
 */
#include "engine/sdl/damage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::sdl {
namespace {

// An item drawn at `bounds`: two items are alike when both name and place are.
struct Item {
    std::string name;
    PixelRect bounds;
};

// The items and bounds vectors run in step, one entry each per item. The place is also stored as
// the clip, so a move changes the drawn item itself and not only its bounds.
PlacedList Placed(const std::vector<Item>& items) {
    PlacedList list;
    for (const Item& item : items) {
        DrawItem drawn;
        drawn.content = item.name;
        drawn.clip = item.bounds;
        list.items.push_back(drawn);
        list.bounds.push_back(item.bounds);
    }
    return list;
}

// Tests pixel by pixel because several areas may cover the rectangle together with none of them
// holding it whole. An empty rectangle counts as covered.
bool Covers(const std::vector<PixelRect>& areas, const PixelRect& rect) {
    // Every pixel of `rect` is in at least one area.
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            bool covered = false;
            for (const PixelRect& area : areas) covered = covered || !Intersection(area, {x, y, 1, 1}).empty();
            if (!covered) return false;
        }
    return true;
}

// Pixels in overlapping areas count once per area, so the sum is never less than the screen space
// covered.
long Pixels(const std::vector<PixelRect>& areas) {
    long total = 0;
    for (const PixelRect& area : areas) total += long{area.width} * area.height;
    return total;
}

const PixelRect Background{0, 0, 540, 960};
const PixelRect Counter{20, 20, 200, 40};
const PixelRect Tip{20, 740, 500, 50};
const PixelRect Cookie{120, 300, 300, 300};

TEST(ChangedAreas, AnUnchangedFrameChangesNothing) {
    const PlacedList frame = Placed({{"back", Background}, {"12", Counter}, {"tip", Tip}});
    EXPECT_TRUE(ChangedAreas(frame, frame).empty());
}

TEST(ChangedAreas, ChangesCoverTheOldAndTheNewPlaceOfWhatChangedAndLittleElse) {
    struct Case {
        const char* what;
        std::vector<Item> before, after;
        std::vector<PixelRect> mustCover;
    };
    // 48 pixels right of Tip, so the two places overlap. It reaches to x = 568, past the
    // background's edge at 540, and those pixels must be covered too.
    const PixelRect tipFurtherRight{68, 740, 500, 50};
    const Case cases[] = {
        {"a text changes in place",
         {{"back", Background}, {"12", Counter}, {"tip", Tip}},
         {{"back", Background}, {"13", Counter}, {"tip", Tip}},
         {Counter}},
        {"a tip slides",
         {{"back", Background}, {"12", Counter}, {"tip", tipFurtherRight}},
         {{"back", Background}, {"12", Counter}, {"tip", Tip}},
         {Tip, tipFurtherRight}},
        {"something appears in the middle",
         {{"back", Background}, {"12", Counter}, {"tip", Tip}},
         {{"back", Background}, {"12", Counter}, {"cookie", Cookie}, {"tip", Tip}},
         {Cookie}},
        {"something goes",
         {{"back", Background}, {"cookie", Cookie}, {"12", Counter}, {"tip", Tip}},
         {{"back", Background}, {"12", Counter}, {"tip", Tip}},
         {Cookie}},
        {"two far apart change at once",
         {{"back", Background}, {"12", Counter}, {"cookie", Cookie}, {"tip", Tip}},
         {{"back", Background}, {"13", Counter}, {"cookie", Cookie}, {"tip2", Tip}},
         {Counter, Tip}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PixelRect> areas = ChangedAreas(Placed(c.before), Placed(c.after));
        for (const PixelRect& rect : c.mustCover) EXPECT_TRUE(Covers(areas, rect));
        long needed = 0;
        for (const PixelRect& rect : c.mustCover) needed += long{rect.width} * rect.height;
        // For the counter and the tip together 8000 + 25000 = 33000 pixels are needed and fewer
        // than 99000 allowed. One box round both would be 500 by 770, or 385000, so distant
        // changes have to stay in separate areas.
        EXPECT_LT(Pixels(areas), needed * 3) << "not the whole screen";
    }
}

TEST(ChangedAreas, TwoItemsThatSwapTheirOrderAreBothDrawnAgain) {
    const PixelRect left{100, 100, 100, 100}, right{150, 100, 100, 100};
    const std::vector<PixelRect> areas = ChangedAreas(Placed({{"back", Background}, {"a", left}, {"b", right}}),
                                                      Placed({{"back", Background}, {"b", right}, {"a", left}}));
    EXPECT_TRUE(Covers(areas, Intersection(left, right))) << "where they overlap, the other one is on top now";
}

TEST(ChangedAreas, ManyScatteredChangesBecomeAFewAreasThatStillCoverThemAll) {
    std::vector<Item> before{{"back", Background}}, after{{"back", Background}};
    std::vector<PixelRect> moved;
    for (int i = 0; i < 40; ++i) {
        // The remainders scatter the spots without randomness: i = 6 gives 582 % 500 = 82 and 1266
        // % 900 = 366. No spot can reach beyond 519 across or 919 down, so all lie inside the
        // background.
        const PixelRect spot{(i * 97) % 500, (i * 211) % 900, 20, 20};
        before.push_back({"old" + std::to_string(i), spot});
        after.push_back({"new" + std::to_string(i), spot});
        moved.push_back(spot);
    }
    const std::vector<PixelRect> areas = ChangedAreas(Placed(before), Placed(after));
    EXPECT_LE(areas.size(), 6u);
    for (const PixelRect& spot : moved) EXPECT_TRUE(Covers(areas, spot));
}

// A storm of taps: hundreds of crumbs fall around the cookie, each a little lower than in
// the frame before; the rest of the screen stays as it was.
TEST(ChangedAreas, HundredsOfFallingCrumbsRedrawTheirStripAndNotTheScreen) {
    std::vector<Item> before{{"back", Background}, {"counter", Counter}, {"tip", Tip}};
    std::vector<Item> after = before;
    std::vector<PixelRect> moved;
    for (int i = 0; i < 350; ++i) {
        const PixelRect was{100 + (i * 37) % 330, 280 + (i * 53) % 340, 12, 12};
        const PixelRect now{was.x, was.y + 6, 12, 12};
        before.push_back({"crumb" + std::to_string(i), was});
        after.push_back({"crumb" + std::to_string(i), now});
        moved.push_back(was);
        moved.push_back(now);
    }
    const std::vector<PixelRect> areas = ChangedAreas(Placed(before), Placed(after));
    EXPECT_LE(areas.size(), 6u);
    for (const PixelRect& spot : moved) EXPECT_TRUE(Covers(areas, spot));
    // The crumbs stay between x 100 and 441 and y 280 and 637, about 122000 pixels, while half the
    // screen is 259200. One box round them all would pass; the whole screen would not.
    EXPECT_LT(Pixels(areas), long{Background.width} * Background.height / 2) << "not the whole screen";
}

TEST(ChangedAreas, AnItemThatDrawsNothingChangesNothingWhenItComesOrGoes) {
    // The two lists differ in length, yet an empty rectangle has no pixels to redraw.
    const std::vector<PixelRect> areas = ChangedAreas(Placed({{"back", Background}}),
                                                      Placed({{"back", Background}, {"hidden", PixelRect{}}}));
    EXPECT_TRUE(areas.empty());
}

}  // namespace
}  // namespace engine::sdl
