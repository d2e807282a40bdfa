// Every valid project draws without a skipped line, and a turned copy draws as the turned
// drawing of its project.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawingSupport.h"
#include "ProjectReadCheck.h"
#include "TestFiles.h"

namespace zb::test {
namespace {

// The examples, the valid fixtures of the combine's tests, and a board with parts on the
// bottom and at an angle of 45 degrees.
std::vector<std::string> ValidProjects() {
    std::vector<std::string> paths;
    for (const std::string& name : ExampleNames())
        paths.push_back(ExampleFile(name));
    paths.push_back(FixtureFile("newer-groups.zbd"));
    paths.push_back(DrawingFixture("bottom-parts.zbd"));
    return paths;
}

std::string FileTestName(const std::string& path) {
    return TestNameOf(path.substr(path.rfind('/') + 1));
}

class ValidProjectTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ValidProjectTest, DrawsEveryLineAndSomethingOfEachKind) {
    const std::string text = ReadBytes(GetParam());
    // A project the layout program reads without a fault: no line of it may be skipped.
    ASSERT_EQ(FaultText(CheckProjectRead(text)), "");
    const BoardDrawing drawing = Draw(ProjectLines(GetParam()));
    EXPECT_EQ(drawing.SkippedLines, 0u);
    EXPECT_FALSE(drawing.Outlines.empty());
    EXPECT_FALSE(drawing.Pads.empty());
    EXPECT_FALSE(drawing.Strokes.empty());
    EXPECT_FALSE(drawing.Texts.empty() && drawing.Areas.empty());
    // Everything lies within the bounds, and the bounds are no larger than what is drawn.
    Box corners;
    for (const Contour& outline : drawing.Outlines)
        corners.Include(outline.Bounds());
    for (const DrawnPad& pad : drawing.Pads)
        corners.Include(pad.At);
    for (const DrawnStroke& stroke : drawing.Strokes) {
        corners.Include(stroke.From);
        corners.Include(stroke.To);
    }
    EXPECT_TRUE(drawing.Bounds.Contains(corners.LowerLeft()));
    EXPECT_TRUE(drawing.Bounds.Contains({corners.MaxX, corners.MaxY}));
    EXPECT_LT(drawing.Bounds.Width(), corners.Width() + Millimetres(20));
}

INSTANTIATE_TEST_SUITE_P(Files, ValidProjectTest, ::testing::ValuesIn(ValidProjects()),
                         [](const auto& info) { return FileTestName(info.param); });

// What an example draws stands on its board: a text turned the wrong way round would hang off
// it (angles turn clockwise, so a text reading upwards stands at 270).
TEST(ExampleDrawingTest, StaysOnItsBoard) {
    for (const std::string& name : ExampleNames()) {
        SCOPED_TRACE(name);
        const BoardDrawing drawing = Draw(ProjectLines(ExampleFile(name)));
        Box board;
        for (const Contour& outline : drawing.Outlines)
            board.Include(outline.Bounds());
        EXPECT_GE(drawing.Bounds.MinX, board.MinX);
        EXPECT_GE(drawing.Bounds.MinY, board.MinY);
        EXPECT_LE(drawing.Bounds.MaxX, board.MaxX);
        EXPECT_LE(drawing.Bounds.MaxY, board.MaxY);
    }
}

// The damaged sketch of the newer-version tests: its pin, vertex and polyline lines are cut
// short.
TEST(DamagedProjectTest, CountsTheLinesItCannotDraw) {
    const BoardDrawing drawing = Draw(ProjectLines(FixtureFile("newer-version.zbd")));
    EXPECT_GT(drawing.SkippedLines, 0u);
    EXPECT_FALSE(drawing.Outlines.empty());
}

double TurnedAngle(double angle, std::int64_t turns) {
    // The board turns clockwise: counter-clockwise angles drop by 90 degrees a turn.
    return std::fmod(angle + 360.0 * static_cast<double>(turns) - 90.0 * static_cast<double>(turns),
                     360.0);
}

Box TurnedBox(const Box& box, std::int64_t turns) {
    Box turned;
    turned.Include(Turned(box.LowerLeft(), turns));
    turned.Include(Turned(Point{box.MaxX, box.MaxY}, turns));
    return turned;
}

// The drawing of a project, turned as the combine turns its copy's lines.
BoardDrawing TurnedDrawing(BoardDrawing drawing, std::int64_t turns) {
    for (Contour& outline : drawing.Outlines)
        outline = Placed(outline, {.QuarterTurns = turns});
    for (DrawnArea& area : drawing.Areas)
        area.Ring = Placed(area.Ring, {.QuarterTurns = turns});
    for (DrawnStroke& stroke : drawing.Strokes) {
        stroke.From = Turned(stroke.From, turns);
        stroke.To = Turned(stroke.To, turns);
    }
    for (DrawnPad& pad : drawing.Pads) {
        pad.At = Turned(pad.At, turns);
        pad.Angle = TurnedAngle(pad.Angle, turns);
    }
    for (DrawnHole& hole : drawing.Holes)
        hole.At = Turned(hole.At, turns);
    for (DrawnText& text : drawing.Texts) {
        text.At = Turned(text.At, turns);
        text.Angle = TurnedAngle(text.Angle, turns);
    }
    drawing.Bounds = TurnedBox(drawing.Bounds, turns);
    return drawing;
}

// A round pad has no direction (a via's is 0 however it turns): its angle is left out.
std::vector<DrawnPad> Directed(std::vector<DrawnPad> pads) {
    for (DrawnPad& pad : pads)
        if (pad.Shape == PadShape::Round)
            pad.Angle = 0;
    return pads;
}

struct TurnCase {
    std::string Path;
    std::int64_t Turns;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.Path << " turned " << c.Turns * 90;
}

class TurnedCopyTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedCopyTest, DrawsAsTheTurnedDrawing) {
    const std::vector<std::string> lines = ProjectLines(GetParam().Path);
    const std::int64_t turns = GetParam().Turns;
    const BoardDrawing expected = TurnedDrawing(Draw(lines), turns);
    const BoardDrawing turned = Draw(lines, turns);
    EXPECT_EQ(turned.SkippedLines, 0u);
    EXPECT_EQ(turned.Outlines, expected.Outlines);
    EXPECT_EQ(turned.Areas, expected.Areas);
    EXPECT_EQ(turned.Strokes, expected.Strokes);
    EXPECT_EQ(Directed(turned.Pads), Directed(expected.Pads));
    EXPECT_EQ(turned.Holes, expected.Holes);
    EXPECT_EQ(turned.Texts, expected.Texts);
    EXPECT_EQ(turned.Bounds, expected.Bounds);
}

std::vector<TurnCase> TurnCases() {
    std::vector<TurnCase> cases;
    for (const std::string& path : ValidProjects())
        for (const std::int64_t turns : {1, 2, 3})
            cases.push_back({path, turns});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FilesAndTurns, TurnedCopyTest, ::testing::ValuesIn(TurnCases()),
                         [](const auto& info) {
                             return FileTestName(info.param.Path) + "_" +
                                    std::to_string(info.param.Turns * 90);
                         });

}  // namespace
}  // namespace zb::test
