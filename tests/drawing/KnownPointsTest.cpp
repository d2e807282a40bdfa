// What the examples and fixtures draw where: pads and holes of placed, turned and mirrored
// parts, vias, traces, areas, graphics and texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DrawingSupport.h"

namespace zb::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Whether the strokes hold the given ones one after another.
bool HoldsInTurn(const std::vector<DrawnStroke>& strokes, const std::vector<DrawnStroke>& run) {
    return std::search(strokes.begin(), strokes.end(), run.begin(), run.end()) != strokes.end();
}

TEST(LedBlinkerTest, PlacesPadsHolesAndOutlinesOfTopParts) {
    const BoardDrawing drawing = Draw(ProjectLines(ExampleFile("led-blinker.zbd")));
    // J1 at (3810000, 12700000), its pin 1 at (0, 1270000): square pads outside, round inside.
    const Point j1{3810000, 13970000};
    EXPECT_THAT(PadsAt(drawing, j1),
                UnorderedElementsAre(DrawnPad{DrawLayer::TopCopper, PadShape::Square, j1, 0,
                                              1727200, 863600, 863600, 0},
                                     DrawnPad{DrawLayer::InnerCopper, PadShape::Round, j1, 0,
                                              1727200, 863600, 863600, 863600},
                                     DrawnPad{DrawLayer::BottomCopper, PadShape::Square, j1, 0,
                                              1727200, 863600, 863600, 0}));
    EXPECT_THAT(HolesAt(drawing, j1), ElementsAre(DrawnHole{j1, 1016000}));
    // Its outline: four sides on the top silkscreen, moved by the part's position.
    EXPECT_TRUE(HoldsInTurn(
        drawing.Strokes, {{DrawLayer::TopSilk, {2540000, 10160000}, {2540000, 15240000}, 203200},
                          {DrawLayer::TopSilk, {2540000, 15240000}, {5080000, 15240000}, 203200},
                          {DrawLayer::TopSilk, {5080000, 15240000}, {5080000, 10160000}, 203200},
                          {DrawLayer::TopSilk, {5080000, 10160000}, {2540000, 10160000}, 203200}}));
    EXPECT_THAT(
        drawing.Outlines,
        ElementsAre(Contour{
            {{{0, 0}, 0}, {{0, 25400000}, 0}, {{38100000, 25400000}, 0}, {{38100000, 0}, 0}}}));
}

// R2 stands at 270 degrees: its pins at x -1016000 and 1016000 turn clockwise, as the combine's
// quarter turn turns a project, and its pads' length turns with them; pin 2 meets the trace of
// VCC, pin 1 the one of GND, as the nets say.
TEST(LedBlinkerTest, TurnsThePinsOfATurnedPart) {
    const BoardDrawing drawing = Draw(ProjectLines(ExampleFile("led-blinker.zbd")));
    const Point pin1{15240000, 6604000};
    const Point pin2{15240000, 8636000};
    EXPECT_THAT(PadsAt(drawing, pin1),
                ElementsAre(DrawnPad{DrawLayer::TopCopper, PadShape::Rectangle, pin1, 90, 1000000,
                                     650000, 650000, 0}));
    EXPECT_THAT(PadsAt(drawing, pin2),
                ElementsAre(DrawnPad{DrawLayer::TopCopper, PadShape::Rectangle, pin2, 90, 1000000,
                                     650000, 650000, 0}));
    EXPECT_TRUE(HolesAt(drawing, pin1).empty());
}

TEST(LedBlinkerTest, DrawsTracesViasAreasAndTexts) {
    const BoardDrawing drawing = Draw(ProjectLines(ExampleFile("led-blinker.zbd")));
    // The two connections of VCC, each segment from the vertex before it to the one after it.
    const DrawLayer top = DrawLayer::TopCopper;
    EXPECT_TRUE(
        HoldsInTurn(drawing.Strokes, {{top, {3810000, 13970000}, {7620000, 17780000}, 381000},
                                      {top, {7620000, 17780000}, {14224000, 17780000}, 381000},
                                      {top, {3810000, 13970000}, {10160000, 13970000}, 381000},
                                      {top, {10160000, 13970000}, {15240000, 8890000}, 381000},
                                      {top, {15240000, 8890000}, {15240000, 8636000}, 381000}}));
    // The via of GND: a round pad on every copper and its hole.
    const Point via{26416000, 15240000};
    EXPECT_THAT(
        PadsAt(drawing, via),
        UnorderedElementsAre(
            DrawnPad{DrawLayer::TopCopper, PadShape::Round, via, 0, 711200, 355600, 355600, 0},
            DrawnPad{DrawLayer::InnerCopper, PadShape::Round, via, 0, 711200, 355600, 355600, 0},
            DrawnPad{DrawLayer::BottomCopper, PadShape::Round, via, 0, 711200, 355600, 355600, 0}));
    EXPECT_THAT(HolesAt(drawing, via), ElementsAre(DrawnHole{via, 381000}));
    EXPECT_THAT(drawing.Areas, ElementsAre(DrawnArea{DrawLayer::BottomCopper,
                                                     {{{{1270000, 1270000}, 0},
                                                       {{1270000, 24130000}, 0},
                                                       {{36830000, 24130000}, 0},
                                                       {{36830000, 1270000}, 0}}}}));
    EXPECT_THAT(
        drawing.Texts,
        ElementsAre(
            DrawnText{DrawLayer::TopSilk, "LED BLINKER", {2540000, 22098000}, 1524000, 0, false},
            DrawnText{DrawLayer::TopSilk, "REV B", {30480000, 2032000}, 1016000, 0, false}));
    EXPECT_EQ(drawing.CopperLayers, 2);
}

// Every end of a trace that no other trace goes on from lies on a pad: parts, traces and vias
// are placed alike, parts turned clockwise as the combine's quarter turn (an angle a + 90 where
// (x, y) becomes (y, -x)) turns them.
TEST(ExampleTracesTest, EndOnPads) {
    const std::map<std::string, std::vector<Point>> offPads;
    for (const std::string& name : ExampleNames()) {
        SCOPED_TRACE(name);
        const BoardDrawing drawing = Draw(ProjectLines(ExampleFile(name)));
        std::map<std::pair<Length, Length>, int> ends;
        for (const DrawnStroke& stroke : drawing.Strokes)
            if (stroke.Layer == DrawLayer::TopCopper || stroke.Layer == DrawLayer::InnerCopper ||
                stroke.Layer == DrawLayer::BottomCopper)
                for (const Point p : {stroke.From, stroke.To})
                    ++ends[{p.X, p.Y}];
        std::size_t loose = 0;
        std::vector<Point> off;
        for (const auto& [at, count] : ends) {
            const Point p{at.first, at.second};
            loose += count == 1;
            if (count == 1 && PadsAt(drawing, p).empty())
                off.push_back(p);
        }
        EXPECT_GT(loose, 2u);
        const auto expected = offPads.find(name);
        EXPECT_EQ(off, expected == offPads.end() ? std::vector<Point>{} : expected->second);
    }
}

TEST(MotorDriverTest, DrawsTheNewerLayersGraphicsMaskAndTextStrokes) {
    const BoardDrawing drawing = Draw(ProjectLines(ExampleFile("motor-driver.zbd")));
    // Layers 3 higher: areas on 17 (inner) and 16 (bottom), the mask cut-out.
    EXPECT_THAT(drawing.Areas,
                ElementsAre(DrawnArea{DrawLayer::Mask,
                                      {{{{26000000, 12400000}, 0},
                                        {{26000000, 17600000}, 0},
                                        {{33000000, 17600000}, 0},
                                        {{33000000, 12400000}, 0}}}},
                            ::testing::Field(&DrawnArea::Layer, DrawLayer::InnerCopper),
                            ::testing::Field(&DrawnArea::Layer, DrawLayer::BottomCopper)));
    // The unfilled polyline closes back to its first corner; the line does not.
    const DrawLayer silk = DrawLayer::TopSilk;
    EXPECT_TRUE(
        HoldsInTurn(drawing.Strokes, {{silk, {34500000, 11500000}, {34500000, 18500000}, 200000},
                                      {silk, {34500000, 18500000}, {37500000, 18500000}, 200000},
                                      {silk, {37500000, 18500000}, {37500000, 11500000}, 200000},
                                      {silk, {37500000, 11500000}, {34500000, 11500000}, 200000},
                                      {silk, {2000000, 19500000}, {12000000, 19500000}, 200000}}));
    // A trace on layer 18, an inner copper of the newer version.
    EXPECT_TRUE(
        HoldsInTurn(drawing.Strokes,
                    {{DrawLayer::InnerCopper, {4000000, 25270000}, {6000000, 27270000}, 600000}}));
    // "M1", "+" and "-" have their strokes in the file, of the texts' width; the others do not.
    EXPECT_TRUE(
        HoldsInTurn(drawing.Strokes, {{silk, {33500000, 20000000}, {33500000, 21500000}, 200000},
                                      {silk, {33500000, 21500000}, {33950000, 20750000}, 200000}}));
    EXPECT_THAT(
        drawing.Texts,
        ElementsAre(
            DrawnText{silk, "MOTOR DRIVER", {2000000, 2000000}, 1200000, 0, false},
            DrawnText{DrawLayer::BottomSilk, "REV A", {38000000, 2000000}, 1000000, 0, true}));
    EXPECT_EQ(drawing.CopperLayers, 4);
}

TEST(NewerGroupsTest, FillsAFilledPolylineAndDrawsNoViaOfNoSize) {
    const BoardDrawing drawing = Draw(ProjectLines(FixtureFile("newer-groups.zbd")));
    const Contour triangle{
        {{{5000000, 5000000}, 0}, {{9000000, 5000000}, 0}, {{9000000, 8000000}, 0}}};
    EXPECT_EQ(drawing.Areas[1], (DrawnArea{DrawLayer::TopSilk, triangle}));
    EXPECT_TRUE(HoldsInTurn(
        drawing.Strokes, {{DrawLayer::TopSilk, {5000000, 5000000}, {9000000, 5000000}, 254000},
                          {DrawLayer::TopSilk, {9000000, 5000000}, {9000000, 8000000}, 254000},
                          {DrawLayer::TopSilk, {9000000, 8000000}, {5000000, 5000000}, 254000}}));
    // A vertex that is a via of width 0 and hole 0 draws nothing of its own; R1's pad is there.
    const Point vertex{10000000, 14200000};
    EXPECT_EQ(PadsAt(drawing, vertex).size(), 1u);
    EXPECT_TRUE(HolesAt(drawing, vertex).empty());
    // Clockwise 270 in the file is counter-clockwise 90.
    EXPECT_THAT(
        drawing.Texts,
        ElementsAre(DrawnText{DrawLayer::TopSilk, "ID", {20000000, 20000000}, 1000000, 0, false},
                    DrawnText{DrawLayer::TopSilk, "OLD", {30000000, 10000000}, 1000000, 90, true}));
}

// A part on the bottom is mirrored in x before it turns: its top pads go to the bottom copper
// and the other way round, its pads' directions mirror (a becomes 180 - a) and its outline goes
// to the bottom silkscreen, its arc turning the other way.
TEST(BottomPartsTest, MirrorsPinsPadsAndOutline) {
    const BoardDrawing drawing = Draw(ProjectLines(DrawingFixture("bottom-parts.zbd")));
    // U1 at (10000000, 5000000), angle 0: pin 1 at (-1 mm, 0.5 mm), pin 2 at (1 mm, 0) turned 90.
    const Point u1Pin1{11000000, 5500000};
    const Point u1Pin2{9000000, 5000000};
    EXPECT_THAT(PadsAt(drawing, u1Pin1),
                UnorderedElementsAre(DrawnPad{DrawLayer::BottomCopper, PadShape::Rectangle, u1Pin1,
                                              180, 600000, 300000, 100000, 0},
                                     DrawnPad{DrawLayer::TopCopper, PadShape::Round, u1Pin1, 180,
                                              1200000, 600000, 600000, 0}));
    EXPECT_THAT(HolesAt(drawing, u1Pin1), ElementsAre(DrawnHole{u1Pin1, 800000}));
    EXPECT_THAT(PadsAt(drawing, u1Pin2),
                ElementsAre(DrawnPad{DrawLayer::BottomCopper, PadShape::RoundedRectangle, u1Pin2,
                                     270, 600000, 400000, 400000, 100000}));
    // U2 at (20000000, 15000000), angle 90 on the bottom: mirrored, then turned clockwise.
    const Point u2Pin1{20500000, 14000000};
    EXPECT_THAT(PadsAt(drawing, u2Pin1),
                Contains(DrawnPad{DrawLayer::BottomCopper, PadShape::Rectangle, u2Pin1, 90, 600000,
                                  300000, 100000, 0}));
    // U1's outline: the mirrored corners, and its arc from (-1 mm, 1 mm) to (-2 mm, 0) about
    // (-1 mm, 0), bulging up and out to the left.
    const Point centre{9000000, 5000000};
    std::vector<Point> corners, onArc;
    for (const DrawnStroke& stroke : drawing.Strokes) {
        const Point p = stroke.From;
        if (stroke.Layer != DrawLayer::BottomSilk || p.X < 7000000 || p.X > 13000000 ||
            p.Y > 7000000)
            continue;
        EXPECT_EQ(stroke.Width, 200000);
        if (p.X < centre.X && p.Y > centre.Y && p.X > 8000000) {
            onArc.push_back(p);
            EXPECT_NEAR(std::hypot(static_cast<double>(p.X - centre.X),
                                   static_cast<double>(p.Y - centre.Y)),
                        1000000, 2);
        } else {
            corners.push_back(p);
        }
    }
    EXPECT_THAT(corners, ElementsAre(Point{12000000, 4000000}, Point{12000000, 6000000},
                                     Point{9000000, 6000000}, Point{8000000, 5000000},
                                     Point{8000000, 4000000}));
    EXPECT_GE(onArc.size(), 3u);
    // The text on the bottom silkscreen reads mirrored; the trace runs on the bottom copper
    // from U1's pin 1 to U2's.
    EXPECT_THAT(drawing.Texts,
                ElementsAre(DrawnText{
                    DrawLayer::BottomSilk, "BOTTOM", {25000000, 2000000}, 1000000, 0, true}));
    EXPECT_TRUE(HoldsInTurn(drawing.Strokes, {{DrawLayer::BottomCopper, u1Pin1, u2Pin1, 254000}}));
}

// U3 stands at 45 degrees: its pins turn by it, rounded to the nanometre.
TEST(BottomPartsTest, TurnsAPartByAnyAngle) {
    const BoardDrawing drawing = Draw(ProjectLines(DrawingFixture("bottom-parts.zbd")));
    // Pin 1 at (-1 mm, 0.5 mm) from (5 mm, 15 mm), turned 45 degrees clockwise.
    const Point pin1{5000000 - 353553, 15000000 + 1060660};
    EXPECT_THAT(PadsAt(drawing, pin1), Contains(DrawnPad{DrawLayer::TopCopper, PadShape::Rectangle,
                                                         pin1, 315, 600000, 300000, 100000, 0}));
    EXPECT_THAT(HolesAt(drawing, pin1), ElementsAre(DrawnHole{pin1, 800000}));
}

}  // namespace
}  // namespace zb::test
