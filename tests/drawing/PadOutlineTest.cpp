// A pad's outline, which both pictures draw: its core's corners where the pad's lengths and angle
// put them, the rounding its shape gives, a regular octagon's corners cut evenly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/PadOutline.h"

namespace zb {
namespace {

constexpr Length Mil = LayoutUnitsPerMil;
const Point At{1000 * Mil, 2000 * Mil};

// A pad 20 mils wide, 30 ahead of its pin and 10 behind, corners of `radius` mils.
DrawnPad PadOf(PadShape shape, double angle, Length radius = 0) {
    return {DrawLayer::TopCopper, shape, At, angle, 20 * Mil, 30 * Mil, 10 * Mil, radius * Mil};
}

std::vector<Point> CornersInMils(const PadOutline& outline) {
    std::vector<Point> corners;
    for (const Vertex& v : outline.Core.Vertices)
        corners.push_back({(v.At.X - At.X) / Mil, (v.At.Y - At.Y) / Mil});
    return corners;
}

TEST(PadOutlineTest, CoreAndRoundingOfEachShape) {
    struct Case {
        std::string Name;
        DrawnPad Pad;
        std::vector<Point> Corners;  // mils from the pin, counter-clockwise
        double Rounding;             // mils
    };
    const std::vector<Case> cases = {
        {"round", PadOf(PadShape::Round, 30), {{0, 0}}, 10},
        {"rectangle",
         PadOf(PadShape::Rectangle, 0),
         {{-10, -10}, {30, -10}, {30, 10}, {-10, 10}},
         0},
        {"square turned",
         PadOf(PadShape::Square, 90),
         {{10, -10}, {10, 30}, {-10, 30}, {-10, -10}},
         0},
        {"rounded",
         PadOf(PadShape::RoundedRectangle, 0, 4),
         {{-6, -6}, {26, -6}, {26, 6}, {-6, 6}},
         4},
        // A radius beyond half the shorter side rounds it whole, as an oval.
        {"rounded too far",
         PadOf(PadShape::RoundedRectangle, 0, 15),
         {{0, 0}, {20, 0}, {20, 0}, {0, 0}},
         10},
        {"oval", PadOf(PadShape::Oval, 180), {{0, 0}, {-20, 0}, {-20, 0}, {0, 0}}, 10},
        {"none", PadOf(PadShape::None, 0), {}, 0},
    };
    for (const Case& c : cases) {
        const PadOutline outline = OutlineOf(c.Pad);
        EXPECT_EQ(CornersInMils(outline), c.Corners) << c.Name;
        EXPECT_DOUBLE_EQ(outline.Rounding, c.Rounding * Mil) << c.Name;
    }
}

TEST(PadOutlineTest, OctagonIsRegularOnASquarePadAtAnyAngle) {
    for (const double angle : {0.0, 45.0, 200.0}) {
        const DrawnPad pad{
            DrawLayer::TopCopper, PadShape::Octagon, At, angle, 40 * Mil, 20 * Mil, 20 * Mil, 0};
        const PadOutline outline = OutlineOf(pad);
        const std::vector<Vertex>& v = outline.Core.Vertices;
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(outline.Rounding, 0);
        // A regular octagon 40 mils across has sides of 40 / (1 + sqrt 2) mils.
        const double side = 40.0 * Mil / (1 + std::sqrt(2.0));
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Point d = v[(i + 1) % v.size()].At - v[i].At;
            EXPECT_NEAR(std::hypot(double(d.X), double(d.Y)), side, 2) << angle << " side " << i;
        }
    }
}

}  // namespace
}  // namespace zb
