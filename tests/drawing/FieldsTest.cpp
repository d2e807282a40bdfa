// The fields of drawn lines: footprint lengths in their units, the layers of both versions'
// numbering, and the bounds that every kind of item adds to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DrawingSupport.h"
#include "drawing/DrawFields.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;
using Edit = std::pair<std::string, Lines>;  // a line and the lines it becomes

Lines Project() {
    return {
        "[options]",
        "file_version: 2.032",
        "[footprints]",
        "name: \"F\"",
        "units: NM",
        "outline_polygon: 100000 -1000000 -1000000 0",
        "  next_corner: -1000000 1000000 0",
        "  next_corner: 1000000 1000000 0",
        "  close_polygon: 0",
        "n_pins: 1",
        "  pin: \"1\" 500000 0 0 0",
        "    top_pad: 1 800000 400000 400000 0",
        "[board]",
        "outline: 4 0 0 0 -1",
        "  corner: 1 0 0 0 0",
        "  corner: 2 0 10000000 0 0",
        "  corner: 3 10000000 10000000 0 0",
        "  corner: 4 10000000 0 0 0",
        "[solder_mask_cutouts]",
        "[graphics]",
        "line: 2 0 10 200000 -1",
        "  corner: 1 1000000 9500000 0 0",
        "  corner: 2 9000000 9500000 0 1",
        "[parts]",
        "part: U1",
        "  shape: \"F\"",
        "  pos: 5000000 5000000 0 0 0",
        "[nets]",
        "net: \"N\" 1 1 0 0 0 0",
        "  pin: 1 U1.1",
        "  connect: 1 0 -1 1 0 -1",
        "    vtx: 1 5000000 5000000 15 0 0 0",
        "    seg: 1 15 254000 0 0",
        "    vtx: 2 8000000 5000000 15 1 600000 300000",
        "[texts]",
        "text: \"T\" 1000000 1000000 10 0 0 1000000 100000 0",
        "[merges]",
        "[end]",
    };
}

// Each edit replaces the first line equal to its key with its lines, in the order given, so an
// edit can target a line an earlier edit produced; an empty list deletes the line. erase returns
// the place where the new lines go. A key that is not found fails the expectation and changes
// nothing.
Lines Edited(const std::vector<Edit>& edits) {
    Lines lines = Project();
    for (const auto& [line, by] : edits) {
        const auto at = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(at, lines.end()) << line;
        if (at != lines.end())
            lines.insert(lines.erase(at), by.begin(), by.end());
    }
    return lines;
}

struct UnitsCase {
    std::string Name;
    std::vector<std::string> Fields;  // units, outline width and corner, corner, pin, pad
};

void PrintTo(const UnitsCase& c, std::ostream* out) {
    *out << c.Name;
}

class FootprintUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

// The same footprint in each unit draws the same, to the nanometre.
TEST_P(FootprintUnitsTest, ScaleTheFootprintsNumbers) {
    const std::vector<std::string>& f = GetParam().Fields;
    // The last next_corner is deleted, so the outline keeps two corners and draws one side. Pad
    // shape 2 is drawn as the square one, as the expected pad shows.
    const BoardDrawing drawing = Draw(Edited({
        {"units: NM", {"units: " + f[0]}},
        {"outline_polygon: 100000 -1000000 -1000000 0", {"outline_polygon: " + f[1] + " 0"}},
        {"  next_corner: -1000000 1000000 0", {"  next_corner: " + f[2] + " 0"}},
        {"  next_corner: 1000000 1000000 0", {}},
        {"  pin: \"1\" 500000 0 0 0", {"  pin: \"1\" " + f[3] + " 0"}},
        {"    top_pad: 1 800000 400000 400000 0", {"    top_pad: 2 " + f[4] + " 0"}},
    }));
    // No skipped lines means every edited line, with its numbers in the case's units, was read.
    EXPECT_EQ(drawing.SkippedLines, 0u);
    // The part at (5000000, 5000000) plus the pin at (-2540000, 1270000) gives (2460000, 6270000).
    // In mils the same pin is (-100, 50), at 25400 nm per mil.
    const Point pin{2460000, 6270000};
    EXPECT_EQ(PadsAt(drawing, pin), (std::vector<DrawnPad>{{DrawLayer::TopCopper, PadShape::Square,
                                                            pin, 0, 1524000, 762000, 762000, 0}}));
    EXPECT_EQ(HolesAt(drawing, pin), (std::vector<DrawnHole>{{pin, 1016000}}));
    // Two corners: one side, not drawn back.
    EXPECT_EQ(Where(drawing.Strokes, [](const DrawnStroke& s) { return s.Width == 127000; }),
              (std::vector<DrawnStroke>{
                  {DrawLayer::TopSilk, {2460000, 3730000}, {2460000, 6270000}, 127000}}));
}

// Every case describes the same geometry; for example, 5 mil = 0.127 mm = 127000 nm. The last case
// checks rounding to the nearest nanometre: .1270004 mm is 127000.4 nm and becomes 127000, and
// -2.540000499 mm becomes -2540000.
const UnitsCase UnitsCases[] = {
    {"Nanometres",
     {"NM", "127000 -2540000 -1270000", "-2540000 1270000", "1016000 -2540000 1270000",
      "1524000 762000 762000"}},
    {"Mils", {"MIL", "5 -100 -50", "-100 50", "40 -100 50", "60 30 30"}},
    {"Millimetres",
     {"MM", "0.127 -2.54 -1.27", "-2.54 1.27", "1.016 -2.54 1.27", "1.524 0.762 0.762"}},
    {"MillimetresRoundedToTheNanometre",
     {"MM", ".1270004 -2.5399996 -1.27", "-2.54 1.27", "1.016 -2.540000499 1.27",
      "1.5240004 0.762 .762"}},
};

// The case name becomes the test name's suffix, so it holds only letters and digits.
INSTANTIATE_TEST_SUITE_P(Units, FootprintUnitsTest, ::testing::ValuesIn(UnitsCases),
                         [](const auto& info) { return info.param.Name; });

// A footprint's length is one the file could hold: 32 bits of nanometres, after rounding.
TEST(FootprintLengthTest, FitsTheFilesThirtyTwoBits) {
    // Starts at 7 so the first call is seen to overwrite it.
    Length value = 7;
    // At the million units per millimetre that the expected value implies, 2147.4836474 mm is
    // 2147483647.4, which rounds to the largest 32-bit value. 2147.4836475 is 2147483647.5 and
    // rounds one past it, so it is refused.
    EXPECT_TRUE(drawing::ReadLength("2147.4836474", LayoutUnitsPerMillimetre, value));
    EXPECT_EQ(value, 2147483647);
    EXPECT_FALSE(drawing::ReadLength("2147.4836475", LayoutUnitsPerMillimetre, value));
    // With one unit per unit the number is taken as it stands: -2147483648 is the smallest 32-bit
    // value, and one less is refused.
    EXPECT_TRUE(drawing::ReadLength("-2147483648", 1, value));
    EXPECT_EQ(value, -2147483648LL);
    EXPECT_FALSE(drawing::ReadLength("-2147483649", 1, value));
    // Exponent notation is refused, and the value still holds the last accepted length.
    EXPECT_FALSE(drawing::ReadLength("1e3", 1, value));
    EXPECT_EQ(value, -2147483648LL);  // a refused length leaves the value as it was
}

struct LayerCase {
    std::int32_t Number;
    bool Newer;
    DrawLayer Drawn;
};

void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << "layer " << c.Number << (c.Newer ? " newer" : " older");
}

class LayerNumberTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerNumberTest, DrawsOnItsLayer) {
    EXPECT_EQ(drawing::LayerOf(GetParam().Number, GetParam().Newer), GetParam().Drawn);
}

// The older numbering puts silkscreen at 7 and 8, copper at 12 and 13, and inner copper at 14 and
// 27; the newer numbering is 3 higher. A number from the other numbering, 1, or the smallest int
// draws on Other. That smallest int is written as -2147483647 - 1 because 2147483648 does not fit
// an int.
const LayerCase LayerCases[] = {
    {7, false, DrawLayer::TopSilk},      {8, false, DrawLayer::BottomSilk},
    {12, false, DrawLayer::TopCopper},   {13, false, DrawLayer::BottomCopper},
    {14, false, DrawLayer::InnerCopper}, {27, false, DrawLayer::InnerCopper},
    {10, true, DrawLayer::TopSilk},      {11, true, DrawLayer::BottomSilk},
    {15, true, DrawLayer::TopCopper},    {16, true, DrawLayer::BottomCopper},
    {17, true, DrawLayer::InnerCopper},  {10, false, DrawLayer::Other},
    {7, true, DrawLayer::Other},         {14, true, DrawLayer::Other},
    {1, false, DrawLayer::Other},        {-2147483647 - 1, true, DrawLayer::Other},
};

INSTANTIATE_TEST_SUITE_P(Numbers, LayerNumberTest, ::testing::ValuesIn(LayerCases),
                         [](const auto& info) {
                             // A test name cannot hold a minus sign, so the negative number is
                             // named Smallest. For example, {10, true} gives Newer10.
                             return std::string(info.param.Newer ? "Newer" : "Older") +
                                    (info.param.Number < 0 ? "Smallest"
                                                           : std::to_string(info.param.Number));
                         });

struct BoundsCase {
    std::string Name;
    std::vector<Edit> Edits;
    Box Bounds;
};

void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.Name;
}

class DrawingBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(DrawingBoundsTest, HoldWhatIsDrawn) {
    // Each case is the base project with its edits, and the bounds are compared as one Box.
    const BoardDrawing drawing = Draw(Edited(GetParam().Edits));
    EXPECT_EQ(drawing.SkippedLines, 0u);
    EXPECT_EQ(drawing.Bounds, GetParam().Bounds);
}

// These strings must equal lines of Project() exactly, or Edited reports them as missing.
const std::string Line2 = "  corner: 2 9000000 9500000 0 1";
// In PadBehindItsBack the part moves to x -3000000. With the pin at the part's origin, the pad's
// place is the left bound, and its front of 20000000 gives the right bound, 17000000.
const std::string Pos = "  pos: 5000000 5000000 0 0 0";
const std::string Text = "text: \"T\" 1000000 1000000 10 0 0 1000000 100000 0";
const std::string Via = "    vtx: 2 8000000 5000000 15 1 600000 300000";

// The base bounds are the board outline, 0 to 10000000 both ways. The graphics line is 200000
// wide, so a corner moved to x 10500000 reaches 10600000. The via moved to 9900000 with width
// 600000 reaches 10200000. Each four-letter text reaches 3000000 from its anchor: right from
// 9000000 to 12000000, left from 1000000 to -2000000 when mirrored, and down to -2000000 when at
// 90.
const BoundsCase BoundsCases[] = {
    {"AllWithinTheOutline", {}, {0, 0, 10000000, 10000000}},
    {"StrokeByHalfItsWidth",
     {{Line2, {"  corner: 2 10500000 9500000 0 1"}}},
     {0, 0, 10600000, 10000000}},
    // Clockwise 270 in the file: the pad's front points up.
    {"PadTurnedWithItsPart",
     {{Pos, {"  pos: 5000000 5000000 0 270 0"}},
      {"    top_pad: 1 800000 400000 400000 0", {"    top_pad: 3 400000 6000000 100000 0"}}},
     {0, 0, 10000000, 11000000}},
    // A negative back leaves the pad's own place out of its lengths; the place still counts.
    // The pin has no hole and the footprint's outline is moved beside the pad, so that nothing
    // else stands at the pad's place.
    {"PadBehindItsBack",
     {{Pos, {"  pos: -3000000 5000000 0 0 0"}},
      {"  pin: \"1\" 500000 0 0 0", {"  pin: \"1\" 0 0 0 0"}},
      {"    top_pad: 1 800000 400000 400000 0", {"    top_pad: 3 400000 20000000 -15000000 0"}},
      {"outline_polygon: 100000 -1000000 -1000000 0",
       {"outline_polygon: 100000 15000000 -1000000 0"}},
      {"  next_corner: -1000000 1000000 0", {"  next_corner: 15000000 1000000 0"}},
      {"  next_corner: 1000000 1000000 0", {"  next_corner: 16000000 1000000 0"}}},
     {-3000000, 0, 17000000, 10000000}},
    {"ViaPad",
     {{Via, {"    vtx: 2 9900000 5000000 15 1 600000 300000"}}},
     {0, 0, 10200000, 10000000}},
    {"TextAlongItsBase",
     {{Text, {"text: \"TEXT\" 9000000 1000000 10 0 0 1000000 100000 0"}}},
     {0, 0, 12000000, 10000000}},
    {"MirroredTextToTheLeft",
     {{Text, {"text: \"TEXT\" 1000000 1000000 10 0 1 1000000 100000 0"}}},
     {-2000000, 0, 10000000, 10000000}},
    {"TurnedTextDownwards",
     {{Text, {"text: \"TEXT\" 1000000 1000000 10 90 0 1000000 100000 0"}}},
     {0, -2000000, 10000000, 10000000}},
};

INSTANTIATE_TEST_SUITE_P(Items, DrawingBoundsTest, ::testing::ValuesIn(BoundsCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace zb::test
