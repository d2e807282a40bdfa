// The sorted edges of an outline answer as all its rings do: the depth under every line across
// each side, the corners between two lines and the edge between them, for outlines with steps,
// slants, corners at one place along and a cut-out.
#include <gtest/gtest.h>

#include <vector>

#include "panel/fab/OutlineEdges.h"
#include "panel/fab/TabSides.h"

namespace zb::detail {
namespace {

constexpr Length mm = Millimetres(1);

Box BoundsOf(const std::vector<Ring>& rings) {
    Box box;
    for (const Ring& ring : rings)
        for (const Point p : ring)
            box.Include(p);
    return box;
}

struct Outline {
    const char* Name;
    std::vector<Ring> Rings;
};

const std::vector<Outline>& Outlines() {
    static const std::vector<Outline> outlines = {
        {"rectangle", {{{0, 0}, {40 * mm, 0}, {40 * mm, 30 * mm}, {0, 30 * mm}}}},
        // A notch in the top, so that lines across it meet four edges, two of them at one height.
        {"notched",
         {{{0, 0},
           {40 * mm, 0},
           {40 * mm, 30 * mm},
           {25 * mm, 30 * mm},
           {25 * mm, 20 * mm},
           {15 * mm, 20 * mm},
           {15 * mm, 30 * mm},
           {0, 30 * mm}}}},
        {"slanted", {{{0, 0}, {40 * mm, 5 * mm}, {35 * mm, 30 * mm}, {3 * mm, 27 * mm}}}},
        // Turned the other way round, with a square cut-out inside.
        {"cut out",
         {{{0, 0}, {0, 30 * mm}, {40 * mm, 30 * mm}, {40 * mm, 0}},
          {{10 * mm, 10 * mm}, {20 * mm, 10 * mm}, {20 * mm, 20 * mm}, {10 * mm, 20 * mm}}}},
        {"triangle", {{{0, 0}, {40 * mm, 0}, {20 * mm, 30 * mm}}}},
    };
    return outlines;
}

TEST(OutlineEdgesTest, DepthCornersAndEdgeAsFromEveryRing) {
    for (const Outline& outline : Outlines()) {
        const Box bounds = BoundsOf(outline.Rings);
        const OutlineIndex index(outline.Rings);
        const Target plain{&bounds, &outline.Rings, 0};
        const Target sorted{&bounds, &outline.Rings, 0, &index};
        for (const SideOf side : AllSides) {
            const auto [lo, hi] = AlongRange(bounds, GeometryOf(side).AcrossX);
            std::vector<Length> lines;
            for (Length t = lo - mm; t <= hi + mm; t += mm / 4)
                lines.push_back(t);
            for (const Length corner : CornersBetween(plain, side, lo - 1, hi + 1))
                for (const Length t : {corner - 1, corner, corner + 1})
                    lines.push_back(t);
            for (const Length t : lines) {
                SCOPED_TRACE(std::string(outline.Name) + " side " + std::to_string(int(side)) +
                             " at " + std::to_string(t));
                for (const Length reach : {Length{0}, 5 * mm, 50 * mm})
                    EXPECT_EQ(Depth(sorted, side, t, reach), Depth(plain, side, t, reach));
                for (const Length to : {t, t + 1, t + 7 * mm, t + 40 * mm}) {
                    EXPECT_EQ(CornersBetween(sorted, side, t, to),
                              CornersBetween(plain, side, t, to));
                    const auto a = EdgeBetween(sorted, side, t, to, 50 * mm);
                    const auto b = EdgeBetween(plain, side, t, to, 50 * mm);
                    ASSERT_EQ(a.has_value(), b.has_value());
                    if (!a)
                        continue;
                    ASSERT_EQ(a->size(), b->size());
                    for (std::size_t k = 0; k < a->size(); ++k) {
                        EXPECT_EQ((*a)[k].Along, (*b)[k].Along);
                        EXPECT_EQ((*a)[k].Depth, (*b)[k].Depth);
                    }
                }
            }
        }
    }
}

// The edges a line meets are those whose span holds it from the lower end, without the higher.
TEST(OutlineEdgesTest, LineMeetsEdgesHalfOpen) {
    const std::vector<Ring> square = {{{0, 0}, {10 * mm, 0}, {10 * mm, 10 * mm}, {0, 10 * mm}}};
    const OutlineEdges acrossX(square, true);
    EXPECT_EQ(acrossX.Corners(), (std::vector<Length>{0, 10 * mm}));
    EXPECT_TRUE(acrossX.Meeting(-1).empty());
    EXPECT_EQ(acrossX.Meeting(0).size(), 2u);
    EXPECT_EQ(acrossX.Meeting(10 * mm - 1).size(), 2u);
    EXPECT_TRUE(acrossX.Meeting(10 * mm).empty());
    EXPECT_TRUE(OutlineEdges({}, false).Meeting(0).empty());
}

}  // namespace
}  // namespace zb::detail
