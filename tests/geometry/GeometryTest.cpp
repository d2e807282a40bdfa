// The geometry vocabulary: quarter turns as the layout program turns a project, boxes, lengths as
// text, and arcs of contours flattened within their tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Box.h"
#include "geometry/Contour.h"
#include "geometry/LengthText.h"
#include "geometry/Point.h"

namespace zb {
namespace {

TEST(GeometryTest, TurnsAQuarterClockwiseAndRoundAgain) {
    EXPECT_EQ(Turned({3, 5}, 1), (Point{5, -3}));
    EXPECT_EQ(Turned({3, 5}, 2), (Point{-3, -5}));
    EXPECT_EQ(Turned({3, 5}, 3), (Point{-5, 3}));
    EXPECT_EQ(Turned({3, 5}, 4), (Point{3, 5}));
    EXPECT_EQ(Turned({3, 5}, -1), Turned({3, 5}, 3));
    EXPECT_EQ((Size{2, 7}.Turned()), (Size{7, 2}));
}

TEST(GeometryTest, BoxesGrowByWhatTheyTake) {
    Box box;
    EXPECT_TRUE(box.Empty());
    EXPECT_EQ(box.Width(), 0);
    box.Include(Box{});  // an empty box adds nothing
    EXPECT_TRUE(box.Empty());
    box.Include(Point{4, -2});
    box.Include(Box::Of({-1, 3}, {2, 5}));
    EXPECT_EQ(box, (Box{-1, -2, 4, 8}));
    EXPECT_EQ(box.Sides(), (Size{5, 10}));
    EXPECT_TRUE(box.Contains({0, 0}));
    EXPECT_FALSE(box.Contains({5, 0}));
}

TEST(GeometryTest, WritesLengthsRoundedHalfAwayFromZero) {
    const struct {
        Length Value;
        const char* Mils;
        const char* Millimetres;
        const char* Short;
    } cases[] = {
        {0, "0.00", "0.000", "0"},
        {LayoutUnitsPerMil, "1.00", "0.025", "1"},
        {127, "0.01", "0.000", "0.01"},  // half a hundredth of a mil
        {-127, "-0.01", "0.000", "-0.01"},
        {126, "0.00", "0.000", "0"},
        {Millimetres(100), "3937.01", "100.000", "3937.01"},
        {Mils(25) / 2, "12.50", "0.318", "12.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MilsText(c.Value), c.Mils) << c.Value;
        EXPECT_EQ(MillimetresText(c.Value), c.Millimetres) << c.Value;
        EXPECT_EQ(ShortMilsText(c.Value), c.Short) << c.Value;
    }
}

// A quarter arc from (r, 0) to (0, r) counter-clockwise is centred on the origin; clockwise it
// bulges the other way, centred on (r, r).
TEST(GeometryTest, FlattensQuarterArcsWithinTheTolerance) {
    constexpr Length R = Millimetres(10);
    constexpr Length Tolerance = 5000;  // 5 um
    for (const int arc : {90, -90}) {
        const Contour contour{{{{R, 0}, arc}, {{0, R}, 0}}};
        const std::vector<Point> points = Flattened(contour, Tolerance);
        ASSERT_GT(points.size(), 3u) << arc;
        EXPECT_EQ(points.front(), (Point{R, 0}));
        EXPECT_EQ(points.back(), (Point{0, R}));
        const Point centre = arc > 0 ? Point{0, 0} : Point{R, R};
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const double distance = std::hypot(static_cast<double>(points[i].X - centre.X),
                                               static_cast<double>(points[i].Y - centre.Y));
            EXPECT_NEAR(distance, static_cast<double>(R), 2.0) << arc;
        }
        // Each piece's middle strays from the arc by at most the tolerance.
        for (std::size_t i = 0; i + 2 < points.size(); ++i) {
            const double mx = (points[i].X + points[i + 1].X) / 2.0 - centre.X;
            const double my = (points[i].Y + points[i + 1].Y) / 2.0 - centre.Y;
            EXPECT_LE(static_cast<double>(R) - std::hypot(mx, my), Tolerance + 2.0) << arc;
        }
    }
    // Straight sides stay as they are.
    const Contour square{{{{0, 0}, 0}, {{R, 0}, 0}, {{R, R}, 0}, {{0, R}, 0}}};
    EXPECT_EQ(Flattened(square, Tolerance).size(), 4u);
}

TEST(GeometryTest, PlacesContoursAndRegionsAsACopyIsPlaced) {
    const Region region{{{{{1, 2}, 90}, {{3, 2}, 0}}}, {Contour{{{{2, 2}, 0}}}}};
    const Region placed = Placed(region, {.Offset = {10, 20}, .QuarterTurns = 1});
    EXPECT_EQ(placed.Outer.Vertices[0], (Vertex{{12, 19}, 90}));
    EXPECT_EQ(placed.Outer.Vertices[1].At, (Point{12, 17}));
    EXPECT_EQ(placed.Holes[0].Vertices[0].At, (Point{12, 18}));
    EXPECT_EQ(placed.Outer.Bounds(), (Box{12, 17, 12, 19}));
}

}  // namespace
}  // namespace zb
