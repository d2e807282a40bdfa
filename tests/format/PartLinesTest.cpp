// Part and footprint lines both ways: a position line read and written again is the same text,
// and a footprint written by the system reads back as the footprint it was, pin for pin.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drawing/DrawFields.h"
#include "drawing/Footprints.h"
#include "format/LineFields.h"
#include "format/PartLines.h"

namespace zb {
namespace {

// The line table's kind for part position lines; its X and Angle token numbers locate the fields
// ReadPosition reads.
const LineKind& PositionKind = KindNamed("part position");

// Reads at the token numbers the table gives, so the test checks the table and the reader
// together.
std::optional<PositionFields> ReadAtTable(const std::string& line) {
    const FieldNumbers at = NumbersOf(line, PositionKind);
    return ReadPosition(line, at.X, at.Angle);
}

// The third field, 0 or 1, reads as a bool, and the angle keeps its sign. Each case is checked
// both ways: the text read and written again, and the fields written and read again.
TEST(PartLinesTest, PositionLinesReadThenWrittenGiveTheirText) {
    const struct {
        std::string Line;
        PositionFields Read;
    } cases[] = {
        {"  pos: 0 0 0 0 0", {{0, 0}, false, 0}},
        {"  pos: 1016000 -254000 1 270 0", {{1016000, -254000}, true, 270}},
        {"  pos: -2147483648 2147483647 0 -90 0", {{-2147483648LL, 2147483647}, false, -90}},
    };
    for (const auto& c : cases) {
        const std::optional<PositionFields> read = ReadAtTable(c.Line);
        ASSERT_TRUE(read) << c.Line;
        EXPECT_EQ(*read, c.Read) << c.Line;
        EXPECT_EQ(PositionLine(*read), c.Line);
        // Writing the expected fields and reading them back must give those fields again,
        // independent of the text in the case.
        EXPECT_EQ(ReadAtTable(PositionLine(c.Read)), c.Read) << c.Line;
    }
}

TEST(PartLinesTest, PositionsThatCannotBeRead) {
    // Refused cases: a side field of 2 or -1, too few fields, a y of "y" and an angle of "a". Only
    // 0 and 1 appear as readable side values in these cases.
    for (const std::string line : {"  pos: 1 2 2 0 0", "  pos: 1 2 0", "  pos: 1 y 0 0 0",
                                   "  pos: 1 2 0 a 0", "  pos: 1 2 -1 0 0"})
        EXPECT_EQ(ReadAtTable(line), std::nullopt) << line;
    // An X token number of -1 reads nothing, even from a full line.
    EXPECT_EQ(ReadPosition("  pos: 1 2 0 0 0", -1, 6), std::nullopt);
}

TEST(PartLinesTest, PartLinesAreOfTheTablesKinds) {
    // Names containing hyphens must still produce lines that the table's kinds recognise.
    const std::string part = PartLine("PNL-TH1");
    const std::string shape = ShapeLine("PNL-NPTH-3MM");
    EXPECT_TRUE(MatchesKind(KindNamed("part"), part)) << part;
    EXPECT_TRUE(MatchesKind(KindNamed("shape"), shape)) << shape;
    EXPECT_TRUE(MatchesKind(KindNamed("footprint name"), FootprintNameLine("F")));
    // With a string, the text line quotes it before the two numbers; with nullopt, no string field
    // is written. Four zero fields follow in both cases.
    EXPECT_EQ(PartTextLine(keywords::Value, "NPTH", 812800, 127000),
              "  value: \"NPTH\" 812800 127000 0 0 0 0");
    EXPECT_EQ(PartTextLine(keywords::ReferenceText, std::nullopt, 1016000, 152400),
              "  ref_text: 1016000 152400 0 0 0 0");
}

// The lines of one footprint as the system writes them, read as the drawing reads a project's.
drawing::FootprintLibrary ReadBack(const std::vector<std::string>& lines) {
    // Each line must be accepted under the keyword KeywordOf finds in it. Finish is called once
    // after the last line, before the library is searched by name.
    drawing::FootprintLibrary library;
    for (const std::string& line : lines)
        EXPECT_TRUE(library.Read(line, drawing::KeywordOf(line))) << line;
    library.Finish();
    return library;
}

TEST(PartLinesTest, FootprintsWrittenReadBackAsThemselves) {
    // The copper pad is used for pin 1's top pad and pin 2's bottom pad, so both sides can be
    // compared against one value.
    const PadFields copper{RoundPad, 1000000, 500000, 500000, 500000};
    const std::vector<std::string> lines = {
        FootprintNameLine("PNL-FIDUCIAL"),
        UnitsLine(NanometreUnits),
        SelectionBoxLine({-1500000, -1500000, 1500000, 1500000}),
        PinCountLine(2),
        FootprintPinLine("1", 0, {0, 0}, 0),
        PadLine(keywords::TopPad, copper),
        PadLine(keywords::TopMask, {RoundPad, 3000000, 1500000, 1500000, 1500000}),
        PadLine(keywords::TopPaste, {}),
        FootprintPinLine("2", 3000000, {-2000000, 4000000}, 90),
        PadLine(keywords::TopPad, {}),
        PadLine(keywords::InnerPad, {4, 800000, 300000, -100000, 50000}),
        PadLine(keywords::BottomPad, copper),
    };
    const drawing::FootprintLibrary library = ReadBack(lines);
    const drawing::Footprint* read = library.Find("PNL-FIDUCIAL");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Pins.size(), 2u);
    EXPECT_EQ(read->Pins[0].At, (Point{0, 0}));
    EXPECT_EQ(read->Pins[0].Hole, 0);
    EXPECT_EQ(read->Pins[1].At, (Point{-2000000, 4000000}));
    EXPECT_EQ(read->Pins[1].Hole, 3000000);
    EXPECT_EQ(read->Pins[1].Angle, 90);
    // Mask, paste and pads of no shape are not drawn.
    EXPECT_EQ(read->Pins[0].PadCount, 1u);
    // Pin 1 keeps only its top pad, dropping mask and the empty paste. Pin 2 keeps inner and
    // bottom, dropping the empty top pad.
    ASSERT_EQ(read->Pins[1].PadCount, 2u);
    // FirstPad indexes the footprint's shared Pads vector, and a pin's pads lie one after another.
    // Pin 2's bottom pad is therefore at FirstPad + 1.
    const drawing::FootprintPad& top = read->Pads[read->Pins[0].FirstPad];
    EXPECT_EQ(top.Side, drawing::PadSide::Top);
    EXPECT_EQ(static_cast<int>(top.Shape), copper.Shape);
    EXPECT_EQ(top.Width, copper.Width);
    const drawing::FootprintPad& inner = read->Pads[read->Pins[1].FirstPad];
    EXPECT_EQ(inner.Side, drawing::PadSide::Inner);
    // The inner pad's four numbers come back in order as Width, Front, Back and Radius, and the
    // negative Back keeps its sign.
    EXPECT_EQ(inner.Shape, PadShape::RoundedRectangle);
    EXPECT_EQ(inner.Width, 800000);
    EXPECT_EQ(inner.Front, 300000);
    EXPECT_EQ(inner.Back, -100000);
    EXPECT_EQ(inner.Radius, 50000);
    EXPECT_EQ(read->Pads[read->Pins[1].FirstPad + 1].Side, drawing::PadSide::Bottom);
}

TEST(PartLinesTest, UnitsByTheirNames) {
    EXPECT_EQ(NanometresPerUnit(NanometreUnits), 1);
    EXPECT_EQ(NanometresPerUnit("MIL"), LayoutUnitsPerMil);
    EXPECT_EQ(NanometresPerUnit("MM"), LayoutUnitsPerMillimetre);
    // Unit names match only in their written case: "MM" is known, while "mm" gives 0.
    EXPECT_EQ(NanometresPerUnit("mm"), 0);
}

}  // namespace
}  // namespace zb
