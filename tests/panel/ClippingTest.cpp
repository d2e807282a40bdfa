#include "panel/clipping/Clipping.h"

#include <gtest/gtest.h>

#include <vector>

namespace zb {
namespace {

constexpr Length Mm = 1000000;

Ring BoxRing(Length x0, Length y0, Length x1, Length y1) {
    return {{x0 * Mm, y0 * Mm}, {x1 * Mm, y0 * Mm}, {x1 * Mm, y1 * Mm}, {x0 * Mm, y1 * Mm}};
}

std::vector<Point> CornersOf(const Contour& contour) {
    std::vector<Point> corners;
    for (const Vertex& v : contour.Vertices)
        corners.push_back(v.At);
    return corners;
}

double SignedArea(const Contour& contour) {
    return AreaOf(CornersOf(contour));
}

// Boxes side by side and overlapping become one rectangle: four corners, none in line, from
// the top right corner counter-clockwise.
TEST(UnionTest, JoinedBoxesAreOneRingOfTheirCornersOnly) {
    const std::vector<Region> regions =
        UnionOf({{{BoxRing(0, 0, 10, 5)}}, {{BoxRing(10, 0, 20, 5)}}, {{BoxRing(5, 0, 15, 5)}}});
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(CornersOf(regions[0].Outer),
              (std::vector<Point>{{20 * Mm, 5 * Mm}, {0, 5 * Mm}, {0, 0}, {20 * Mm, 0}}));
    EXPECT_TRUE(regions[0].Holes.empty());
}

// A board's cut-out stays a hole unless another area covers it; the even-odd rule reads the
// ring order of an area not at all.
TEST(UnionTest, ACutOutStaysOpenUntilCovered) {
    const RingArea board{{BoxRing(2, 2, 8, 8), BoxRing(0, 0, 10, 10)}};
    const std::vector<Region> open = UnionOf({board});
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(open[0].Holes.size(), 1u);
    EXPECT_GT(SignedArea(open[0].Outer), 0);
    EXPECT_LT(SignedArea(open[0].Holes[0]), 0);
    // A hole starts at its lowest corner, the leftmost of them.
    EXPECT_EQ(open[0].Holes[0].Vertices.front().At, (Point{2 * Mm, 2 * Mm}));

    const std::vector<Region> covered = UnionOf({board, {{BoxRing(1, 1, 9, 9)}}});
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_TRUE(covered[0].Holes.empty());
}

// A frame around two rows of two boards, each board tied to the frame and its neighbour: the
// holes are listed from the top down, the top row from the left and the row below from the
// right, as panels have always listed them.
TEST(UnionTest, HolesAreListedRowByRow) {
    std::vector<RingArea> areas{{{BoxRing(0, 0, 50, 50), BoxRing(5, 5, 45, 45)}}};
    for (const Ring& board : {BoxRing(7, 7, 24, 24), BoxRing(26, 7, 43, 24), BoxRing(7, 26, 24, 43),
                              BoxRing(26, 26, 43, 43)})
        areas.push_back({{board}});
    // Tabs across the gaps: up to the frame in the middle of every side, and between boards.
    for (const Ring& tab :
         {BoxRing(15, 43, 16, 45), BoxRing(34, 43, 35, 45), BoxRing(15, 5, 16, 7),
          BoxRing(34, 5, 35, 7), BoxRing(5, 15, 7, 16), BoxRing(43, 15, 45, 16),
          BoxRing(5, 34, 7, 35), BoxRing(43, 34, 45, 35), BoxRing(24, 15, 26, 16),
          BoxRing(24, 34, 26, 35), BoxRing(15, 24, 16, 26), BoxRing(34, 24, 35, 26)})
        areas.push_back({{tab}});
    const std::vector<Region> regions = UnionOf(areas);
    ASSERT_EQ(regions.size(), 1u);
    for (const Contour& hole : regions[0].Holes)
        EXPECT_LT(SignedArea(hole), 0);
    // The holes that reach the frame's top edge, then those whose top is a board's lower edge.
    std::vector<Box> bounds;
    for (const Contour& hole : regions[0].Holes)
        bounds.push_back(hole.Bounds());
    std::size_t topPairs = 0;
    std::size_t lowerPairs = 0;
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        ASSERT_GE(bounds[i - 1].MaxY, bounds[i].MaxY) << i;
        if (bounds[i - 1].MaxY != bounds[i].MaxY)
            continue;
        if (bounds[i].MaxY == 45 * Mm) {
            ++topPairs;
            EXPECT_LT(bounds[i - 1].MinX, bounds[i].MinX) << i;
        } else {
            ++lowerPairs;
            EXPECT_GT(bounds[i - 1].MinX, bounds[i].MinX) << i;
        }
    }
    EXPECT_EQ(bounds.size(), 9u);
    EXPECT_GT(topPairs, 0u);
    EXPECT_GT(lowerPairs, 0u);
}

TEST(NarrowPartTest, FindsWhereTheRouterCannotReach) {
    const auto contour = [](const Ring& ring) {
        Contour c;
        for (const Point& p : ring)
            c.Vertices.push_back({p, 0});
        return c;
    };
    const Length router = 2 * Mm;
    // A wide hole clears but for its corners.
    EXPECT_FALSE(NarrowPartOf(contour(BoxRing(0, 0, 10, 10)), router));
    // A slot narrower than the router is missed whole.
    const std::optional<Box> slot = NarrowPartOf(contour(BoxRing(0, 0, 10, 1)), router);
    ASSERT_TRUE(slot);
    EXPECT_EQ(*slot, (Box{0, 0, 10 * Mm, 1 * Mm}));
    // A wide hole with a narrow spur: the spur is what is missed.
    const Ring spur{{0, 0},
                    {10 * Mm, 0},
                    {10 * Mm, 4 * Mm},
                    {20 * Mm, 4 * Mm},
                    {20 * Mm, 5 * Mm},
                    {10 * Mm, 5 * Mm},
                    {10 * Mm, 10 * Mm},
                    {0, 10 * Mm}};
    const std::optional<Box> missed = NarrowPartOf(contour(spur), router);
    ASSERT_TRUE(missed);
    EXPECT_GE(missed->MinX, 10 * Mm - 1000);
    EXPECT_LE(missed->MaxX, 20 * Mm);
}

}  // namespace
}  // namespace zb
