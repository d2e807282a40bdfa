#include "panel/clipping/ShapeUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zb::clipping {
namespace {

constexpr double Mm = 1e6;

RealPolygon BoxPolygon(double x0, double y0, double x1, double y1) {
    RealPolygon p;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        bg::append(p.outer(), RealPoint(x * Mm, y * Mm));
    bg::correct(p);
    return p;
}

RealShape Box(double x0, double y0, double x1, double y1) {
    return {BoxPolygon(x0, y0, x1, y1)};
}

// A box with a box-shaped cut-out.
RealShape Framed(double x0, double y0, double x1, double y1, double inset) {
    RealPolygon p = BoxPolygon(x0, y0, x1, y1);
    const RealPolygon hole = BoxPolygon(x0 + inset, y0 + inset, x1 - inset, y1 - inset);
    p.inners().emplace_back(hole.outer().rbegin(), hole.outer().rend());
    return {p};
}

// Boards of 10 x 8 mm, 2 mm apart, each tied to its right and upper neighbour; every third
// board has a cut-out, and every fifth one a small board inside that cut-out, left loose.
void AddGrid(std::vector<RealShape>& shapes, double x, double y, int columns, int rows) {
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const double bx = x + c * 12;
            const double by = y + r * 10;
            const int n = c * rows + r;
            shapes.push_back(n % 3 == 0 ? Framed(bx, by, bx + 10, by + 8, 2)
                                        : Box(bx, by, bx + 10, by + 8));
            if (n % 15 == 0)
                shapes.push_back(Box(bx + 3, by + 3, bx + 7, by + 5));
            if (c + 1 < columns)
                shapes.push_back(Box(bx + 9, by + 3, bx + 13, by + 4));
            if (r + 1 < rows)
                shapes.push_back(Box(bx + 4, by + 7, bx + 5, by + 11));
        }
}

// The union one shape at a time: slow, and plainly right.
RealShape FoldedUnion(const std::vector<RealShape>& shapes) {
    RealShape all;
    for (const RealShape& shape : shapes) {
        RealShape joined;
        bg::union_(all, shape, joined);
        all = std::move(joined);
    }
    return all;
}

std::vector<std::size_t> HoleCounts(const RealShape& shape) {
    std::vector<std::size_t> counts;
    for (const RealPolygon& p : shape)
        counts.push_back(p.inners().size());
    std::sort(counts.begin(), counts.end());
    return counts;
}

struct Panel {
    std::string Name;
    std::vector<RealShape> Shapes;
};

std::vector<Panel> Panels() {
    std::vector<Panel> panels;
    // A full frame, tied to the outer boards by tabs at their middles.
    Panel full{"full frame", {Framed(0, 0, 108, 82, 5)}};
    AddGrid(full.Shapes, 7, 7, 8, 7);
    for (int c = 0; c < 8; ++c) {
        full.Shapes.push_back(Box(11 + c * 12, 4, 12 + c * 12, 8));
        full.Shapes.push_back(Box(11 + c * 12, 74, 12 + c * 12, 78));
    }
    panels.push_back(full);
    // Rails above and below; the gaps at the sides stay open to the outside.
    Panel rails{"rails", {Box(0, 0, 108, 5), Box(0, 77, 108, 82)}};
    AddGrid(rails.Shapes, 7, 7, 8, 7);
    for (int c = 0; c < 8; ++c) {
        rails.Shapes.push_back(Box(11 + c * 12, 4, 12 + c * 12, 8));
        rails.Shapes.push_back(Box(11 + c * 12, 74, 12 + c * 12, 78));
    }
    panels.push_back(rails);
    // Two panels apart, one of them inside the other's cut-out: each gap goes back to its own.
    Panel apart{"apart", {Framed(0, 0, 200, 120, 40)}};
    AddGrid(apart.Shapes, 45, 45, 9, 3);
    AddGrid(apart.Shapes, 210, 0, 6, 9);
    panels.push_back(apart);
    // A cut-out that a later shape partly covers is no finished gap.
    Panel covered{"covered", {}};
    AddGrid(covered.Shapes, 0, 0, 6, 6);
    covered.Shapes.push_back(Box(1, 1, 4, 4));
    covered.Shapes.push_back(Box(37.5, 31.5, 45, 33));
    panels.push_back(covered);
    return panels;
}

// Whatever the order of the shapes, the union is that of joining one at a time: the same
// pieces with the same gaps, including the loose boards inside cut-outs and the gaps of two
// panels apart.
TEST(ShapeUnionTest, EqualsTheUnionJoinedOneAtATime) {
    std::mt19937 random(34);
    for (Panel panel : Panels()) {
        const RealShape expected = FoldedUnion(panel.Shapes);
        ASSERT_GT(expected.size(), 0u);
        for (int order = 0; order < 3; ++order) {
            const RealShape joined = UnionOfShapes(panel.Shapes);
            EXPECT_EQ(HoleCounts(joined), HoleCounts(expected)) << panel.Name << " " << order;
            EXPECT_TRUE(bg::equals(joined, expected)) << panel.Name << " " << order;
            EXPECT_TRUE(bg::is_valid(joined)) << panel.Name << " " << order;
            std::shuffle(panel.Shapes.begin(), panel.Shapes.end(), random);
        }
    }
}

TEST(ShapeUnionTest, NoShapesOrEmptyOnesAreNothing) {
    EXPECT_TRUE(UnionOfShapes({}).empty());
    const RealShape one = UnionOfShapes({RealShape{}, Framed(0, 0, 10, 10, 2), RealShape{}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].inners().size(), 1u);
}

}  // namespace
}  // namespace zb::clipping
