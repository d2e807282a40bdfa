// How lines are read: a damaged line is skipped and counted and takes only its own drawing with
// it, footprint units, layer numbers of both versions, and the bounds of what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DrawingSupport.h"
#include "drawing/DrawFields.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;

// A small project of the newer version with one line of each kind that is drawn.
Lines BaseProject() {
    return {
        "[options]",
        "file_version: 2.032",
        "n_copper_layers: 2",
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
        "sm_cutout: 3 0 15 0 0",
        "  corner: 1 1000000 1000000 0 0",
        "  corner: 2 2000000 1000000 0 0",
        "  corner: 3 2000000 2000000 0 1",
        "[graphics]",
        "line: 2 0 10 200000 -1",
        "  corner: 1 1000000 9500000 0 0",
        "  corner: 2 9000000 9500000 0 1",
        "[parts]",
        "part: U1",
        "  shape: \"F\"",
        "  pos: 5000000 5000000 0 0 0",
        "[nets]",
        "net: \"N\" 1 1 1 0 0 0",
        "  pin: 1 U1.1",
        "  connect: 1 0 -1 1 0 -1",
        "    vtx: 1 5000000 5000000 15 0 0 0",
        "    seg: 1 15 254000 0 0",
        "    vtx: 2 8000000 5000000 15 1 600000 300000",
        "  area: 1 3 16 0 0 -1",
        "    corner: 1 1000000 8000000 0 0",
        "    corner: 2 3000000 8000000 0 0",
        "    corner: 3 3000000 9000000 0 1",
        "[texts]",
        "text: \"T\" 1000000 1000000 10 0 0 1000000 100000 0",
        "text: \"L\" 6000000 1000000 10 0 0 1000000 100000 0",
        "text_line: 6000000 1000000 6000000 2000000",
        "[merges]",
        "[end]",
    };
}

// The project with line `line` replaced by the lines `by` (none: left out).
Lines Changed(const std::string& line, const Lines& by) {
    Lines lines = BaseProject();
    const auto at = std::find(lines.begin(), lines.end(), line);
    EXPECT_NE(at, lines.end()) << line;
    if (at == lines.end())
        return lines;
    const auto after = lines.erase(at);
    lines.insert(after, by.begin(), by.end());
    return lines;
}

struct Counts {
    std::size_t Outlines, Areas, Strokes, Pads, Holes, Texts;
    friend bool operator==(const Counts&, const Counts&) = default;
};

Counts CountsOf(const BoardDrawing& d) {
    return {d.Outlines.size(), d.Areas.size(), d.Strokes.size(),
            d.Pads.size(),     d.Holes.size(), d.Texts.size()};
}

void PrintTo(const Counts& c, std::ostream* out) {
    *out << "outlines " << c.Outlines << ", areas " << c.Areas << ", strokes " << c.Strokes
         << ", pads " << c.Pads << ", holes " << c.Holes << ", texts " << c.Texts;
}

TEST(BaseProjectTest, DrawsEveryLine) {
    const BoardDrawing drawing = Draw(BaseProject());
    EXPECT_EQ(drawing.SkippedLines, 0u);
    // The outline's three sides, the trace, the graphic line, the stroke of "L"; the pin's pad
    // and the via's three; "L" drawn by its stroke only.
    EXPECT_EQ(CountsOf(drawing), (Counts{1, 2, 6, 4, 2, 1}));
}

struct Damage {
    std::string Name;
    std::string Line;
    Lines By;
    std::size_t Skipped;
    Counts Left;  // what is still drawn
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.Name;
}

class DamagedLineTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedLineTest, IsSkippedAndCounted) {
    const Damage& damage = GetParam();
    BoardDrawing drawing;
    EXPECT_NO_THROW(drawing = Draw(Changed(damage.Line, damage.By)));
    EXPECT_EQ(drawing.SkippedLines, damage.Skipped);
    EXPECT_EQ(CountsOf(drawing), damage.Left);
}

const std::string Pos = "  pos: 5000000 5000000 0 0 0";
const std::string Via = "    vtx: 2 8000000 5000000 15 1 600000 300000";
const std::string Segment = "    seg: 1 15 254000 0 0";
const std::string Pad = "    top_pad: 1 800000 400000 400000 0";
const std::string Pin = "  pin: \"1\" 500000 0 0 0";
const std::string TextT = "text: \"T\" 1000000 1000000 10 0 0 1000000 100000 0";
const std::string Stroke = "text_line: 6000000 1000000 6000000 2000000";
// Without the part: its pad, hole and outline's three sides.
const Counts NoPart{1, 2, 3, 3, 1, 1};

const Damage Damages[] = {
    {"PosNotANumber", Pos, {"  pos: 10 abc 0 0 0"}, 1, NoPart},
    {"PosTooShort", Pos, {"  pos: 5000000 5000000 0"}, 1, NoPart},
    {"PosOnNoSide", Pos, {"  pos: 5000000 5000000 2 0 0"}, 1, NoPart},
    {"PartWithoutPos", Pos, {}, 1, NoPart},
    {"ShapeOfNoFootprint", "  shape: \"F\"", {"  shape: \"G\""}, 1, NoPart},
    {"VertexTooShort", Via, {"    vtx: 2 8000000"}, 1, {1, 2, 5, 1, 1, 1}},
    {"VertexNotANumber",
     Via,
     {"    vtx: 2 8000000 5000000 15 1 6OO000 300000"},
     1,
     {1, 2, 5, 1, 1, 1}},
    {"SegmentWidthNotANumber", Segment, {"    seg: 1 15 wide 0 0"}, 1, {1, 2, 5, 4, 2, 1}},
    {"SegmentWithoutEnd", Via, {}, 1, {1, 2, 5, 1, 1, 1}},
    {"SegmentWithoutStart", "    vtx: 1 5000000 5000000 15 0 0 0", {}, 1, {1, 2, 5, 4, 2, 1}},
    {"AreaCornerNotANumber",
     "    corner: 2 3000000 8000000 0 0",
     {"    corner: 2 3000000 y 0 0"},
     1,
     {1, 1, 6, 4, 2, 1}},
    {"CornerPastTheCount",
     "    corner: 3 3000000 9000000 0 1",
     {"    corner: 3 3000000 9000000 0 1", "    corner: 4 1000000 9000000 0 1"},
     1,
     {1, 2, 6, 4, 2, 1}},
    {"CutoutUnreadable",
     "sm_cutout: 3 0 15 0 0",
     {"sm_cutout: three 0 15 0 0"},
     4,
     {1, 1, 6, 4, 2, 1}},
    {"GraphicLineTooShort", "line: 2 0 10 200000 -1", {"line: 2 0 10"}, 3, {1, 2, 5, 4, 2, 1}},
    {"BoardCornerNotANumber",
     "  corner: 2 0 10000000 0 0",
     {"  corner: 2 0 high 0 0"},
     1,
     {1, 2, 6, 4, 2, 1}},
    {"PadTooShort", Pad, {"    top_pad: 1 800000"}, 1, {1, 2, 6, 3, 2, 1}},
    {"PadOfNoShape", Pad, {"    top_pad: 9 800000 400000 400000 0"}, 1, {1, 2, 6, 3, 2, 1}},
    // Its pad belongs to no pin then: counted too.
    {"PinNotANumber", Pin, {"  pin: \"1\" 500000 x 0 0"}, 2, {1, 2, 6, 3, 1, 1}},
    {"PadBeforeAnyPin", Pin, {}, 1, {1, 2, 6, 3, 1, 1}},
    {"CornerOfNoPolygon",
     "n_pins: 1",
     {"n_pins: 1", "  next_corner: 1 1 0"},
     1,
     {1, 2, 6, 4, 2, 1}},
    {"UnitsUnknown", "units: NM", {"units: INCH"}, 1, {1, 2, 6, 4, 2, 1}},
    {"TextTooShort", TextT, {"text: \"T\" 1000000 1000000 10"}, 1, {1, 2, 6, 4, 2, 0}},
    {"TextStringLeftOpen",
     TextT,
     {"text: \"T 1000000 1000000 10 0 0 1000000 100000 0"},
     1,
     {1, 2, 6, 4, 2, 0}},
    {"TextStrokeOfNoText", TextT, {Stroke, TextT}, 1, {1, 2, 6, 4, 2, 1}},
    // "L" is drawn from its place then.
    {"TextStrokeNotANumber",
     Stroke,
     {"text_line: 6000000 1000000 6000000 x"},
     1,
     {1, 2, 5, 4, 2, 2}},
};

INSTANTIATE_TEST_SUITE_P(Lines, DamagedLineTest, ::testing::ValuesIn(Damages),
                         [](const auto& info) { return info.param.Name; });

TEST(MissingSectionsTest, DrawWhatIsThereWithoutThrowing) {
    Lines noBoard = BaseProject();
    std::erase_if(noBoard, [](const std::string& line) {
        return line == "[board]" || line.starts_with("outline:") || line.starts_with("  corner: ");
    });
    BoardDrawing drawing;
    EXPECT_NO_THROW(drawing = Draw(noBoard));
    EXPECT_TRUE(drawing.Outlines.empty());
    EXPECT_EQ(drawing.Pads.size(), 4u);
    // The board runs to the end when no cut-outs follow it; the rest is read as board lines.
    Lines unended = BaseProject();
    std::erase_if(unended, [](const std::string& line) {
        return line == "[solder_mask_cutouts]" || line.starts_with("sm_cutout:") ||
               line == "[graphics]" || line.starts_with("line:") || line.starts_with("  corner: ");
    });
    unended.insert(unended.begin() + 15, {"  corner: 1 0 0 0 0", "  corner: 2 0 10000000 0 0"});
    EXPECT_NO_THROW(drawing = Draw(unended));
    ASSERT_EQ(drawing.Outlines.size(), 1u);
    EXPECT_EQ(drawing.Outlines[0].Vertices.size(), 2u);
    EXPECT_EQ(drawing.SkippedLines, 0u);
}

// From 2.0 on a corner's fifth field numbers its contour, before the layers are numbered the
// newer way (2.0199): an outline line of two contours is two outlines there, one before 2.0.
TEST(ContourNumbersTest, FollowTheFileVersionNotTheLayerNumbering) {
    const auto outlinesOf = [](const std::string& version) {
        return Draw({"[options]", "file_version: " + version, "[board]", "outline: 8 0",
                     "  corner: 1 0 0 0 0", "  corner: 2 0 9000 0 0", "  corner: 3 9000 9000 0 0",
                     "  corner: 4 9000 0 0 0", "  corner: 5 1000 1000 0 1",
                     "  corner: 6 1000 2000 0 1", "  corner: 7 2000 2000 0 1",
                     "  corner: 8 2000 1000 0 1", "[solder_mask_cutouts]", "[end]"})
            .Outlines.size();
    };
    EXPECT_EQ(outlinesOf("1.344"), 1u);
    EXPECT_EQ(outlinesOf("2.012"), 2u);
    EXPECT_EQ(outlinesOf("2.032"), 2u);
}

// A shape's corner style is the file's 1 or 2, or an arc's degrees as footprints write them.
TEST(CornerStyleTest, ShapeCornersTakeStylesAndDegrees) {
    for (const auto& [style, arc] : {std::pair{"1", -90}, {"2", 90}, {"-90", -90}, {"90", 90}}) {
        const BoardDrawing drawing =
            Draw({"[options]", "file_version: 2.032", "[board]", "[solder_mask_cutouts]",
                  "sm_cutout: 3 0 15 0 0", "  corner: 1 0 0 " + std::string(style) + " 0",
                  "  corner: 2 1000000 0 0 0", "  corner: 3 1000000 1000000 0 0", "[end]"});
        ASSERT_EQ(drawing.Areas.size(), 1u) << style;
        EXPECT_EQ(drawing.Areas[0].Ring.Vertices[0].Arc, arc) << style;
    }
}

}  // namespace
}  // namespace zb::test
