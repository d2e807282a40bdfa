// The reading check: the examples must read as the layout program reads them, and every kind of
// fault the check knows must be found, on the line where the layout program would stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectReadCheck.h"
#include "TestFiles.h"

namespace zb::test {
namespace {

// Two small projects that read cleanly, one of each version, each fault case below edits one line
// of one of them.
const std::string Older = CrLf({
    "[options]",
    "file_version: 1.414",
    "units: MIL",
    "n_copper_layers: 2",
    "",
    "[footprints]",
    "name: \"R0805\"",
    "units: MIL",
    "sel_rect: -63 -36 63 36",
    "outline_polygon: 8 -59 -31.5 0",
    "  next_corner: -59 31.5 0",
    "  next_corner: 59 31.5 0",
    "  close_polygon: 0",
    "n_pins: 2",
    "  pin: \"1\" 0 -40 0 0",
    "    top_pad: 3 40 25 25 0",
    "  pin: \"2\" 0 40 0 0",
    "    top_pad: 3 40 25 25 0",
    "",
    "[board]",
    "outline: 4 0",
    "  corner: 1 0 0 0 0",
    "  corner: 2 0 10000000 0 0",
    "  corner: 3 20000000 10000000 0 0",
    "  corner: 4 20000000 0 0 1",
    "",
    "[solder_mask_cutouts]",
    "",
    "[parts]",
    "part: R1",
    "  ref_text: 1016000 152400 0 0 1300000 1",
    "  package: \"0805\"",
    "  value: \"10K\" 812800 127000 0 0 -2100000 0",
    "  shape: \"R0805\"",
    "  pos: 5000000 5000000 0 0 0",
    "part: R2",
    "  shape: \"R0805\"",
    "  pos: 12000000 5000000 0 270 0",
    "",
    "[nets]",
    "net: \"VCC\" 2 1 0 0 0 0",
    "  pin: 1 R1.2",
    "  pin: 2 R2.1",
    "  connect: 1 0 1 1 0",
    "    vtx: 1 6016000 5000000 12 0 0 0",
    "    seg: 1 12 254000 0 0",
    "    vtx: 2 12000000 3984000 12 0 0 0",
    "net: \"GND\" 1 0 1 0 0 0",
    "  pin: 1 R1.1",
    "  area: 1 4 13 1",
    "    corner: 1 500000 500000 0 0",
    "    corner: 2 500000 9500000 0 0",
    "    corner: 3 19500000 9500000 0 0",
    "    corner: 4 19500000 500000 0 1",
    "",
    "[texts]",
    "text: \"V1\" 15000000 8000000 7 0 0 1016000 152400",
    "",
    "[end]",
});

// Unlike Older, this project sits on four copper layers, so its copper vertices use 15 and 17, and
// it numbers each corner's contour from 0 instead of ending the shape with 1. Its merge:
// references point into the two groups of [merges], 0 and 1. The VCC connection must land on the
// pins. R1.2 sits at (1016000, 0) and R1 at (5000000, 5000000) with angle 0, giving (6016000,
// 5000000). R2.1 sits at (-1016000, 0) and R2 is turned 270° clockwise, giving (0, -1016000) +
// (12000000, 5000000) = (12000000, 3984000).
const std::string Newer = CrLf({
    "[options]",
    "file_version: 2.032",
    "units: MM",
    "n_copper_layers: 4",
    "cam_n_x: 1",
    "cam_n_y: 1",
    "",
    "[footprints]",
    "name: \"R0805\"",
    "units: NM",
    "sel_rect: -1600000 -900000 1600000 900000",
    "outline_polygon: 200000 -1500000 -800000 0",
    "  next_corner: -1500000 800000 0",
    "  next_corner: 1500000 800000 0",
    "  close_polygon: 0",
    "n_pins: 2",
    "  pin: \"1\" 0 -1016000 0 0",
    "    top_pad: 3 1000000 650000 650000 0",
    "  pin: \"2\" 0 1016000 0 0",
    "    top_pad: 3 1000000 650000 650000 0",
    "",
    "[board]",
    "outline: 4 0 0 0 1",
    "  corner: 1 0 0 0 0",
    "  corner: 2 0 10000000 0 0",
    "  corner: 3 20000000 10000000 0 0",
    "  corner: 4 20000000 0 0 0",
    "",
    "[solder_mask_cutouts]",
    "sm_cutout: 3 0 12 0 -1",
    "  corner: 1 1000000 1000000 0 0",
    "  corner: 2 1000000 2000000 0 0",
    "  corner: 3 2000000 2000000 0 0",
    "",
    "[graphics]",
    "polyline: 3 0 10 200000 0 -1",
    "  corner: 1 3000000 1000000 0 0",
    "  corner: 2 3000000 2000000 0 0",
    "  corner: 3 4000000 2000000 0 0",
    "line: 2 0 10 200000 -1",
    "  corner: 1 500000 9000000 0 0",
    "  corner: 2 19500000 9000000 0 0",
    "",
    "[parts]",
    "part: R1",
    "  ref_text: 1016000 152400 0 0 1300000 1",
    "  package: \"0805\"",
    "  value: \"10K\" 812800 127000 0 0 -2100000 0",
    "  shape: \"R0805\"",
    "  pos: 5000000 5000000 0 0 0",
    "  merge: 0",
    "part: R2",
    "  shape: \"R0805\"",
    "  pos: 12000000 5000000 0 270 0",
    "  merge: -1",
    "",
    "[nets]",
    "net: \"VCC\" 2 1 0 0 0 0",
    "  pin: 1 R1.2",
    "  pin: 2 R2.1",
    "  connect: 1 0 1 3 0 0",
    "    vtx: 1 6016000 5000000 15 0 0 0",
    "    seg: 1 15 250000 0 0",
    "    vtx: 2 7000000 5000000 15 1 711200 381000",
    "    seg: 2 17 250000 0 0",
    "    vtx: 3 11000000 3984000 17 1 711200 381000",
    "    seg: 3 15 250000 0 0",
    "    vtx: 4 12000000 3984000 15 0 0 0",
    "net: \"GND\" 1 0 1 0 0 0",
    "  pin: 1 R1.1",
    "  area: 1 4 16 1 0 1",
    "    corner: 1 500000 500000 0 0",
    "    corner: 2 500000 9500000 0 0",
    "    corner: 3 19500000 9500000 0 0",
    "    corner: 4 19500000 500000 0 0",
    "",
    "[texts]",
    "text: \"R\" 1000000 8000000 10 0 0 1000000 150000 0 1 0",
    "text_line: 1000000 8000000 1000000 9000000",
    "selection: 900000 7900000 1100000 7900000 1100000 9100000 900000 9100000",
    "text: \"V1\" 15000000 8000000 10 0 0 1000000 150000 0",
    "",
    "[merges]",
    "  merge: \"Left\" 0",
    "  merge: \"Pour\" 0",
    "",
    "[end]",
});

// Gives the line, from 1, on which the character at offset `at` stands, by counting the '\n'
// before it. Offset 0 gives 1, and the first character after the first '\n' gives 2. This matches
// ReadFault::Line, since CR LF lines still end in '\n'.
std::size_t LineOf(const std::string& text, std::size_t at) {
    return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
}

// Every fault case below edits one line of these two projects, so they must read without a fault
// themselves. Otherwise each case would also see this fault and fail its check that exactly one
// fault is found.
TEST(ProjectReadCheckTest, TheBaseProjectsReadWithoutAFault) {
    // The streamed FaultText lists the faults one a line when the comparison fails, instead of
    // gtest's dump of the vector.
    EXPECT_EQ(CheckProjectRead(Older), std::vector<ReadFault>{})
        << FaultText(CheckProjectRead(Older));
    EXPECT_EQ(CheckProjectRead(Newer), std::vector<ReadFault>{})
        << FaultText(CheckProjectRead(Newer));
}

// From 2.0199 on a file is of the newer version, whose lines the older one does not read.
TEST(ProjectReadCheckTest, TheVersionDecidesWhichLinesAreRead) {
    // "2.032" appears in Newer only as its file_version:, so replacing its first 5 characters
    // swaps just the version.
    auto withVersion = [](const std::string& version) {
        std::string text = Newer;
        text.replace(text.find("2.032"), 5, version);
        return CheckProjectRead(text);
    };
    // 2.0199 is exactly NewerFrom. Version() compares against NewerFrom less 1e-9, so a decimal
    // read a hair below still counts as newer.
    EXPECT_EQ(withVersion("2.0199"), std::vector<ReadFault>{});
    // One ten-thousandth lower, the same text is read as the older version.
    const std::vector<ReadFault> older = withVersion("2.0198");
    // ASSERT stops the test here so front() is never called on an empty vector.
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(older.front(), (ReadFault{23, "outline: has 5 parameters where 2 are read"}));
    // The [graphics] fault comes later in the list, so the whole text is searched rather than a
    // fixed position.
    EXPECT_NE(FaultText(older).find("[graphics] is read only from file version 2.0199 on"),
              std::string::npos)
        << FaultText(older);
}

// From 2.0 on a corner's fifth field numbers its contour; before, 1 ends the shape. A shape ended
// the older way reads there as a contour of one corner.
TEST(ProjectReadCheckTest, TheVersionDecidesHowCornersEndTheirShapes) {
    // The text is taken by value so each call edits its own copy of Older. With `numbered`, every
    // line ending " 0 1" becomes " 0 0", turning the two shapes ended the older way into contour
    // 0. Those are the board's last corner and the area's last corner. The ref_text: line ends
    // "1300000 1", which lacks the space before 0, so it is left alone. When `numbered` is false,
    // the condition short-circuits and `at` is never read.
    const auto withVersion = [](std::string text, const std::string& version, bool numbered) {
        text.replace(text.find("1.414"), 5, version);
        for (std::size_t at; numbered && (at = text.find(" 0 1\r\n")) != std::string::npos;)
            text.replace(at, 6, " 0 0\r\n");
        return CheckProjectRead(text);
    };
    // 1.9999 is below ContoursFrom, so the 1 in the fifth field still ends the shape.
    EXPECT_EQ(withVersion(Older, "1.9999", false), std::vector<ReadFault>{});
    // From 2.0 on, with the ends rewritten to 0, each shape is one contour, numbered 0, of four
    // corners.
    EXPECT_EQ(withVersion(Older, "2.0", true), std::vector<ReadFault>{});
    EXPECT_EQ(withVersion(Older, "2.012", true), std::vector<ReadFault>{});
    const std::vector<ReadFault> ended = withVersion(Older, "2.012", false);
    EXPECT_EQ(ended, (std::vector<ReadFault>{{25, "contour 1 has 1 corners where 3 make one"},
                                             {54, "contour 1 has 1 corners where 3 make one"}}))
        << FaultText(ended);
    // Below 2.0 a last corner with 0 does not end its shape, on the same two lines.
    const std::vector<ReadFault> numbered = withVersion(Older, "1.414", true);
    EXPECT_EQ(numbered, (std::vector<ReadFault>{{25, "the last corner does not end the shape (1)"},
                                                {54, "the last corner does not end the shape (1)"}}))
        << FaultText(numbered);
}

// One fault case. It is the base project with one piece of text replaced, the line where the
// single fault must be reported, and a piece of that fault's text.
struct BadProject {
    // Also the gtest name of the case, so it must be unique and made of letters, digits and
    // underscores.
    const char* Name;
    const std::string& Base;
    std::string From;   // the first text like this in the base
    std::string To;     // is replaced by this
    std::string At;     // the line of the fault begins with this text; empty: the last line
    std::string Fault;  // what the fault says, or a piece of it
};

// Lets gtest print a failing case by its name instead of the struct's bytes.
void PrintTo(const BadProject& bad, std::ostream* out) {
    *out << bad.Name;
}

class FaultKindTest : public ::testing::TestWithParam<BadProject> {};

// Applies the case's edit, finds the start of the expected line, and requires exactly one fault,
// on that line, whose text contains the expected piece.
TEST_P(FaultKindTest, IsFoundOnItsLine) {
    const BadProject& bad = GetParam();
    std::string text = bad.Base;
    // Only the first occurrence is replaced, so From must be distinctive enough to pick the
    // intended line.
    const std::size_t from = text.find(bad.From);
    ASSERT_NE(from, std::string::npos) << bad.From;
    text.replace(from, bad.From.size(), bad.To);
    std::size_t at = 0;  // where the line of the fault begins
    if (bad.At.empty()) {
        // Each line ends in "\r\n", so the last '\n' is at size() - 1. Searching back from size()
        // - 2 skips it and finds the end of the line before. For example, when NoEnd removes
        // "[end]\r\n", the text ends "\r\n\r\n", and `at` lands on the blank last line.
        at = text.rfind('\n', text.size() - 2) + 1;
    } else if (!text.starts_with(bad.At)) {
        // Prefixing "\n" anchors At to the start of a line, so "  pin: 2" cannot match inside
        // another line. The ++ then steps past that '\n' to the line's first character.
        at = text.find("\n" + bad.At);
        ASSERT_NE(at, std::string::npos) << bad.At;
        ++at;
    }

    const std::vector<ReadFault> faults = CheckProjectRead(text);
    // A second fault would mean the edit broke more than the one rule under test, so the count is
    // asserted before the line is compared.
    ASSERT_EQ(faults.size(), 1u) << FaultText(faults);
    EXPECT_EQ(faults[0].Line, LineOf(text, at)) << FaultText(faults);
    // Only a piece of the message is required, so cases may leave out numbers that depend on the
    // rest of the file.
    EXPECT_NE(faults[0].What.find(bad.Fault), std::string::npos) << FaultText(faults);
}

// The VCC connection line of Newer. It runs from net pin 0 to net pin 1 over 3 segments, which
// makes 2·3+1 = 7 vtx:/seg: lines, and it has merge group 0 as its last field. Several cases below
// replace it.
const std::string Vcc = "  connect: 1 0 1 3 0 0";

const BadProject BadProjects[] = {
    // The sections and their lines.
    {"LineBeforeTheOptions", Older, "[options]", "hello\r\n[options]", "hello",
     "a line before [options]"},
    {"UnknownSection", Older, "[parts]", "[mystery]\r\nfoo: 1\r\n[parts]", "[mystery]",
     "unknown section [mystery]"},
    {"SectionOutOfOrder", Older, "[solder_mask_cutouts]", "[footprints]\r\n[solder_mask_cutouts]",
     "[footprints]\r\n[solder", "[footprints] comes after a section that follows it"},
    {"MissingSection", Older, "[solder_mask_cutouts]\r\n", "", "[parts]",
     "no [solder_mask_cutouts] before [parts]"},
    {"NoEnd", Older, "[end]\r\n", "", "", "the file has no [end] line"},
    {"LineAfterTheEnd", Older, "[end]\r\n", "[end]\r\nmore\r\n", "more", "a line after [end]"},
    {"NewerSectionInOlderFile", Older, "[parts]", "[graphics]\r\n\r\n[parts]", "[graphics]",
     "[graphics] is read only from file version 2.0199 on"},
    {"NewerLineInOlderFile", Older, "152400\r\n\r\n[end]",
     "152400\r\ntext_line: 1 2 3 4\r\n\r\n[end]",
     "text_line:", "text_line: is read only from file version 2.0199 on"},
    {"UnknownKeyword", Older, "  package: \"0805\"", "  colour: 3",
     "  colour:", "unknown keyword colour: in this section"},
    {"KeywordOfAnotherSection", Newer, "[board]\r\n", "[board]\r\nn_pins: 0\r\n", "n_pins: 0",
     "unknown keyword n_pins: in this section"},
    {"NoFileVersion", Older, "file_version: 1.414\r\n", "", "[footprints]",
     "the options have no file_version: line"},
    // The newer version numbers a board outline's contours instead of ending them.
    {"ContourSkipped", Newer, "  corner: 4 20000000 0 0 0", "  corner: 4 20000000 0 0 2",
     "  corner: 4 20000000 0 0 2", "contour 2 where 0 or 1 is due"},
    {"StepAndRepeat", Newer, "cam_n_x: 1", "cam_n_x: 2",
     "cam_n_x:", "parameter 1 of cam_n_x: is 2, not 1"},
    {"UnknownUnits", Newer, "units: MM", "units: INCH", "units: INCH", "is not MIL, MM or NM"},
    // Parameters.
    {"UnclosedQuote", Older, "  package: \"0805\"", "  package: \"0805",
     "  package:", "a quoted string is not closed"},
    {"NameNotQuoted", Older, "  pin: \"1\" 0", "  pin: 1 0", "  pin: 1 0",
     "parameter 1 of pin: (1) is not a quoted string"},
    {"NotAnInteger", Older, "  pos: 5000000 5000000", "  pos: 5000000 5000000.5", "  pos: 5000000",
     "parameter 2 of pos: (5000000.5) is not an integer"},
    {"WiderThan32Bits", Older, "    vtx: 1 6016000", "    vtx: 1 3000000000", "    vtx: 1",
     "parameter 2 of vtx: (3000000000) does not fit 32 bits"},
    {"TooFewParameters", Older, "  pos: 12000000 5000000 0 270 0", "  pos: 12000000 5000000 0",
     "  pos: 12000000", "pos: has 3 parameters where 5 are read"},
    {"NewerParametersInOlderFile", Older, "outline: 4 0", "outline: 4 0 0 0 -1",
     "outline:", "outline: has 5 parameters where 2 are read"},
    {"FootprintValueTooLargeInItsUnits", Older, "sel_rect: -63 -36 63", "sel_rect: -63 -36 100000",
     "sel_rect:", "parameter 3 of sel_rect: (100000) does not fit 32 bits in nanometres"},
    {"FootprintValueBeforeItsUnits", Older, "units: MIL\r\nsel_rect: -63 -36 63 36",
     "sel_rect: -63 -36 63 36\r\nunits: MIL",
     "sel_rect:", "footprint \"R0805\" has a value before its units: line"},
    {"PadShape", Newer, "    top_pad: 3", "    top_pad: 7", "    top_pad: 7",
     "parameter 1 of top_pad: is 7, not 0 to 6"},
    {"PartSide", Newer, "  pos: 5000000 5000000 0", "  pos: 5000000 5000000 2", "  pos: 5000000",
     "parameter 3 of pos: is 2, not 0 to 1"},
    // Counts against the lines that follow.
    {"OutlineFewerCorners", Newer, "outline: 4 0", "outline: 5 0",
     "outline:", "outline: declares 5 corners, 4 follow"},
    {"OutlineMoreCorners", Newer, "  corner: 4 20000000 0 0 0",
     "  corner: 4 20000000 0 0 0\r\n  corner: 5 10000000 0 0 0", "  corner: 5",
     "more corners than the 4 that line 23 declares"},
    // From 2.0 on: each corner's contour, from 0, every contour a shape of its own.
    {"CutoutEndedTheOlderWay", Newer, "  corner: 3 2000000 2000000 0 0",
     "  corner: 3 2000000 2000000 0 1", "  corner: 3 2000000 2000000",
     "contour 1 has 1 corners where 3 make one"},
    {"PolylineEndedTheOlderWay", Newer, "  corner: 3 4000000 2000000 0 0",
     "  corner: 3 4000000 2000000 0 1", "  corner: 3 4000000",
     "contour 1 has 1 corners where 2 make one"},
    {"AreaEndedTheOlderWay", Newer, "    corner: 4 19500000 500000 0 0",
     "    corner: 4 19500000 500000 0 1", "    corner: 4 19500000",
     "contour 1 has 1 corners where 3 make one"},
    {"AreaEndedEarlyInOlderFile", Older, "    corner: 4 19500000 500000 0 1",
     "    corner: 4 19500000 500000 0 0", "    corner: 4 19500000",
     "the last corner does not end the shape"},
    {"LastCornerDoesNotEnd", Older, "  corner: 4 20000000 0 0 1", "  corner: 4 20000000 0 0 0",
     "  corner: 4", "the last corner does not end the shape"},
    {"CornerEndsEarly", Older, "  corner: 2 0 10000000 0 0", "  corner: 2 0 10000000 0 1",
     "  corner: 2", "a corner before the last ends the shape"},
    {"CutoutFewerCorners", Newer, "sm_cutout: 3", "sm_cutout: 4",
     "sm_cutout:", "sm_cutout: declares 4 corners, 3 follow"},
    {"PolylineFewerCorners", Newer, "polyline: 3", "polyline: 4",
     "polyline:", "polyline: declares 4 corners, 3 follow"},
    {"StrayCorner", Newer, "[graphics]\r\n", "[graphics]\r\n  corner: 1 0 0 0 1\r\n",
     "  corner: 1 0 0 0 1", "corner: follows no line that declares it"},
    {"PolygonNotClosed", Newer, "  close_polygon: 0\r\n", "",
     "outline_polygon:", "outline_polygon: is not closed"},
    {"FewerPinsThanDeclared", Newer, "n_pins: 2", "n_pins: 3",
     "n_pins:", "n_pins: declares 3 pins, 2 follow"},
    {"MorePinsThanDeclared", Newer, "650000 0\r\n\r\n[board]",
     "650000 0\r\n  pin: \"3\" 0 0 0 0\r\n\r\n[board]", "  pin: \"3\"",
     "more pins than the 2 that line 16 declares"},
    {"NetFewerPins", Newer, "net: \"VCC\" 2 1", "net: \"VCC\" 3 1", "net: \"VCC\"",
     "net: declares 3 pins, 2 follow"},
    {"NetFewerConnections", Newer, "net: \"VCC\" 2 1", "net: \"VCC\" 2 2", "net: \"VCC\"",
     "net: declares 2 connections, 1 follow"},
    {"NetFewerAreas", Newer, "net: \"GND\" 1 0 1", "net: \"GND\" 1 0 2", "net: \"GND\"",
     "net: declares 2 areas, 1 follow"},
    {"ConnectionOneSegmentMore", Newer, Vcc, "  connect: 1 0 1 4 0 0",
     "  connect:", "connect: declares 9 vtx: and seg: lines (4 segments), 7 follow"},
    {"ConnectionOneSegmentLess", Newer, Vcc, "  connect: 1 0 1 2 0 0", "    seg: 3",
     "more vtx: and seg: lines (2 segments) than the 5 that line 61 declares"},
    // A connection's ends stand on the pins it names, placed as the part turns them clockwise
    // (pin (x, y) at angle a: (x cos a + y sin a, -x sin a + y cos a)), x negated on the bottom.
    {"ConnectionStartsOnTheOtherPin", Newer, "    vtx: 1 6016000 5000000",
     "    vtx: 1 3984000 5000000", "    vtx: 1",
     "the connection's first vertex (3984000, 5000000) is not on pin R1.2 at (6016000, 5000000)"},
    {"ConnectionEndsOnAPinTurnedTheOtherWay", Newer, "  pos: 12000000 5000000 0 270 0",
     "  pos: 12000000 5000000 0 90 0", "    vtx: 4",
     "the connection's last vertex (12000000, 3984000) is not on pin R2.1 at (12000000, "
     "6016000)"},
    {"ConnectionEndsOnABottomPartUnmirrored", Older, "  pos: 12000000 5000000 0 270 0",
     "  pos: 12000000 5000000 1 270 0", "    vtx: 2",
     "is not on pin R2.1 at (12000000, 6016000)"},
    {"ConnectionPinOutOfTheNet", Newer, Vcc, "  connect: 1 0 2 3 0 0",
     "  connect:", "connect: from pin 0 to 2 of a net of 2 pins"},
    {"AreaFewerCorners", Newer, "  area: 1 4", "  area: 1 5",
     "  area:", "area: declares 5 corners, 4 follow"},
    {"StrayTextLine", Newer, "[texts]\r\n", "[texts]\r\ntext_line: 1 2 3 4\r\n", "text_line: 1 2",
     "text_line: follows no line that declares it"},
    {"TextWithNineNumbers", Newer, "150000 0\r\n\r\n[merges]", "150000 0 0\r\n\r\n[merges]",
     "text: \"V1\"", "text: has 9 numbers after its string where 7, 8 or 10 are read"},
    {"TextWithTenNumbersInOlderFile", Older, "152400\r\n", "152400 0 -1 0\r\n",
     "text:", "text: has 10 numbers after its string where 7 or 8 are read"},
    // Names that point elsewhere, and names given twice.
    {"ShapeNamesNoFootprint", Newer, "  shape: \"R0805\"", "  shape: \"R0603\"",
     "  shape:", "shape \"R0603\" is no footprint of [footprints]"},
    {"PartWithoutShape", Newer, "part: R2\r\n  shape: \"R0805\"\r\n", "part: R2\r\n", "part: R2",
     "part R2 has no shape: line"},
    {"NetPinNamesNoPart", Newer, "  pin: 2 R2.1", "  pin: 2 R9.1", "  pin: 2",
     "pin R9.1 names no part of [parts]"},
    {"NetPinNamesNoPinOfTheFootprint", Newer, "  pin: 2 R2.1", "  pin: 2 R2.7", "  pin: 2",
     "pin R2.7: footprint \"R0805\" has no such pin"},
    {"PinInTwoNets", Newer, "  pin: 1 R1.1", "  pin: 1 R1.2", "  pin: 1 R1.2\r\n  area",
     "pin R1.2 is in the net of line 58 already"},
    {"SecondFootprintOfAName", Newer, "\r\n[board]", "name: \"R0805\"\r\nunits: NM\r\n\r\n[board]",
     "name: \"R0805\"\r\nunits: NM\r\n\r\n", "a second footprint \"R0805\""},
    {"SecondPartOfAName", Newer, "  merge: -1\r\n",
     "  merge: -1\r\npart: R1\r\n  shape: \"R0805\"\r\n", "part: R1\r\n  shape: \"R0805\"\r\n\r\n",
     "a second part: \"R1\""},
    {"SecondNetOfAName", Newer, "net: \"GND\"", "net: \"VCC\"", "net: \"VCC\" 1",
     "a second net: \"VCC\""},
    {"SecondMergeGroupOfAName", Newer, "  merge: \"Pour\"", "  merge: \"Left\"",
     "  merge: \"Left\" 0\r\n\r\n", "a second merge: \"Left\""},
    {"PinTwiceInAFootprint", Newer, "n_pins: 2\r\n", "n_pins: 3\r\n  pin: \"1\" 0 0 0 0\r\n",
     "  pin: \"1\" 0 -1016000", "a second pin \"1\" in footprint \"R0805\""},
    {"OutlineIndexOutOfOrder", Newer, "outline: 4 0", "outline: 4 1",
     "outline:", "outline index 1 where 0 is due"},
    // Merge groups, counted from 0 in [merges]; -1 is none.
    {"PartMergeGroup", Newer, "  merge: 0", "  merge: 2", "  merge: 2",
     "merge group 2 is not one of the 2 of [merges]"},
    {"ConnectionMergeGroup", Newer, Vcc, "  connect: 1 0 1 3 0 5",
     "  connect:", "merge group 5 is not one of the 2"},
    {"AreaMergeGroup", Newer, "  area: 1 4 16 1 0 1", "  area: 1 4 16 1 0 7",
     "  area:", "merge group 7 is not one of the 2"},
    {"OutlineMergeGroup", Newer, "outline: 4 0 0 0 1", "outline: 4 0 0 0 3",
     "outline:", "merge group 3 is not one of the 2"},
    {"CutoutMergeGroup", Newer, "sm_cutout: 3 0 12 0 -1", "sm_cutout: 3 0 12 0 2",
     "sm_cutout:", "merge group 2 is not one of the 2"},
    {"PolylineMergeGroup", Newer, "polyline: 3 0 10 200000 0", "polyline: 3 0 10 200000 4",
     "polyline:", "merge group 4 is not one of the 2"},
    {"LineMergeGroup", Newer, "line: 2 0 10 200000 -1", "line: 2 0 10 200000 -2",
     "line:", "merge group -2 is not one of the 2"},
    {"TextMergeGroup", Newer, "150000 0 1 0", "150000 0 9 0", "text: \"R\"",
     "merge group 9 is not one of the 2"},
    // Copper layers of the version and the board's layer count.
    {"VertexOnOlderNumberInNewerFile", Newer, "    vtx: 1 6016000 5000000 15",
     "    vtx: 1 6016000 5000000 12", "    vtx: 1",
     "vtx: layer 12 is not a copper layer of this file (15 to 18)"},
    {"SegmentOnInnerLayerOfTwoLayerBoard", Older, "    seg: 1 12", "    seg: 1 14", "    seg: 1",
     "seg: layer 14 is not a copper layer of this file (12 to 13)"},
    {"AreaOnNoCopperLayer", Older, "  area: 1 4 13", "  area: 1 4 2",
     "  area:", "area: layer 2 is not a copper layer of this file (12 to 13)"},
};

// One test per table entry. The lambda names each test by the case's Name, so a failing case shows
// as, for example, Faults/FaultKindTest.IsFoundOnItsLine/PadShape.
INSTANTIATE_TEST_SUITE_P(Faults, FaultKindTest, ::testing::ValuesIn(BadProjects),
                         [](const ::testing::TestParamInfo<BadProject>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace zb::test
