/*
 * Tests ProcessProject, which splits one copy's text into sections at lines that begin with "[".
 * It appends each section's lines to the matching list of a TCombinedProject, adding the copy's
 * prefix to names and moving coordinates by the offsets. It also tests WriteCombinedProject, which
 * writes the lists back in file order with CR LF line ends. Merged runs one copy into a fresh
 * project, and Written collects the writer's pieces into one string. The tests pin down which
 * lines are rewritten by their leading text, how options are replaced, the whole-or-nothing merge
 * of a copy, the 32-bit coordinate range, and the graphics and merges sections.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombinedProject.h"

namespace zb {
namespace {

using Lines = std::vector<std::string>;

TCombinedProject Merged(const Lines& lines, std::string_view prefix = "A_", std::int64_t XOff = 0,
                        std::int64_t YOff = 0) {
    TCombinedProject project;
    ProcessProject(project, TProjectText(lines), prefix, XOff, YOff);
    return project;
}

std::string Written(const TCombinedProject& project) {
    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

// The options are kept without a prefix. The footprint, part, pin and net names get "B_", and
// every coordinate pair moves by (100, -2000000), e.g. a cutout corner at X 5000000 goes to
// 5000100. The board's corners become just "" and "outline: 0".
TEST(ProcessProjectTest, MergesEverySectionWithPrefixAndOffsets) {
    const TCombinedProject p = Merged(test::SampleProjectLines(), "B_", 100, -2000000);
    EXPECT_EQ(p.Options.Lines(), (Lines{"file_version: 1.3", "units: MIL"}));
    EXPECT_EQ(p.Footprints.Lines(), (Lines{"", "name: \"B_DIP8\"", "units: NM", "  pin: 1 0 0 0"}));
    EXPECT_EQ(p.Board.Lines(), (Lines{"", "outline: 0"}));
    EXPECT_EQ(p.Cutouts.Lines(), (Lines{"", "outline: 2 0", "  corner: 1 5000100 4000000 0 0",
                                        "  corner: 2 5500100 4500000 0 1"}));
    EXPECT_EQ(p.Parts.Lines(), (Lines{"", "part: B_U1", "  ref_text: 1270000 1 0 0 -1270000 0 1 0",
                                      "  shape: \"B_DIP8\"", "  pos: 10000100 6000000 0 90 0 0"}));
    EXPECT_EQ(p.nets.Lines(),
              (Lines{"", "net: \"B_GND\" 0 0 0 0", "  pin: 1 B_U1.1 0 0 0", "  connect: 1 1 0",
                     "    vtx: 0 10000100 6000000 1 0 0", "    vtx: 1 12000100 6000000 1 0 0",
                     "  area: 1 1", "    corner: 1 3000100 2000000 0"}));
    EXPECT_EQ(p.Texts.Lines(), (Lines{"", "text: \"REV A\" 2000100 1000000 7 0 0 1000000 100000"}));
    EXPECT_FALSE(p.HasGraphics);
}

TEST(ProcessProjectTest, CutsSectionsAtLinesThatBeginWithABracket) {
    // Trailing empty lines of a section go; a section that ends the text without "[end]" is lost.
    TCombinedProject p =
        Merged({"[options]", "opt", "", "", "[footprints]", "name: \"F\"", "[end]"});
    EXPECT_EQ(p.Options.Lines(), Lines{"opt"});
    EXPECT_EQ(p.Footprints.Lines(), Lines{"name: \"A_F\""});

    p = Merged({"[options]", "x", "[texts]", "text: a 1 2 3 4 5 6"});
    EXPECT_EQ(p.Options.Lines(), Lines{"x"});
    EXPECT_TRUE(p.Texts.Empty());

    // Unknown or padded headers drop their section; lines before the first header are dropped.
    p = Merged({"stray", "[parts] ", "part: U1", "[merges]", "m", "[parts]", "part: U2", "[end]"});
    EXPECT_EQ(p.Parts.Lines(), Lines{"part: A_U2"});

    // One line is nothing; a header twice is merged twice; an empty first line is no header.
    EXPECT_TRUE(Merged({"[options]"}).Options.Empty());
    p = Merged({"[parts]", "part: 1", "", "[parts]", "part: 2", "[end]"});
    EXPECT_EQ(p.Parts.Lines(), (Lines{"part: A_1", "part: A_2"}));
}

// Options are not appended like the other sections. Each copy's options replace the whole list,
// and an empty options section empties it.
TEST(ProcessProjectTest, LaterOptionsReplaceEarlierOnes) {
    TCombinedProject p;
    ProcessProject(p, TProjectText({"[options]", "first", "[end]"}), "A_", 0, 0);
    ProcessProject(p, TProjectText({"[options]", "second", "[end]"}), "B_", 0, 0);
    EXPECT_EQ(p.Options.Lines(), Lines{"second"});
    ProcessProject(p, TProjectText({"[options]", "[end]"}), "C_", 0, 0);
    EXPECT_TRUE(p.Options.Empty());
}

TEST(ProcessProjectTest, RewritesLinesByTheirLeadingText) {
    // The rewrite depends on the exact leading text. A pin line prefixes its second field, which
    // is empty before "U1.1" when there are two spaces, and a pin line without one stays as it is.
    // Only the four-space vtx moves its second and third fields (1 + 100, 5 - 100). The nets
    // corner also moves its fields and drops the trailing blank, and a net name without quotes is
    // left alone.
    const std::pair<Lines, Lines> nets[] = {
        {{"  pin: 1 U1.1"}, {"  pin: 1 A_U1.1"}},
        {{"  pin:  U1.1 x"}, {"  pin:  A_U1.1 x"}},
        {{"  pin: 1"}, {"  pin: 1"}},
        {{"  pin: "}, {"  pin: "}},
        {{"    vtx: 0 1 5 -100 0"}, {"    vtx: 0 101 -95 -100 0"}},
        {{"   vtx: 0 1 5 -100 0"}, {"   vtx: 0 1 5 -100 0"}},
        {{"    corner: 1 0 -100 100 "}, {"    corner: 1 100 -200 100"}},
        {{"net: GND"}, {"net: GND"}},
    };
    for (const auto& [in, out] : nets) {
        Lines lines{"[nets]"};
        lines.insert(lines.end(), in.begin(), in.end());
        lines.push_back("[end]");
        EXPECT_EQ(Merged(lines, "A_", 100, -100).nets.Lines(), out) << in.front();
    }
    // In the cutouts, the two-space corner is the one moved, by (-5, 1), from 5 5 to 0 6. The
    // four-space form that nets use stays unchanged here.
    const Lines cutouts =
        Merged({"[solder_mask_cutouts]", "    corner: 1 0 5 5 0", "  corner: 1 5 5 0", "[end]"},
               "A_", -5, 1)
            .Cutouts.Lines();
    EXPECT_EQ(cutouts, (Lines{"    corner: 1 0 5 5 0", "  corner: 1 0 6 0"}));
    // Blank lines (codes 32 and below only) stay as they are.
    const Lines texts =
        Merged({"[texts]", " \t", "\x01", "", "x 1 2 3 4 5 6 7", "[end]"}, "A_", 1, 1)
            .Texts.Lines();
    // A texts line moves its first two numbers, 1 + 1 and 2 + 1, giving "x 2 3 3 4 5 6 7".
    EXPECT_EQ(texts, (Lines{" \t", "\x01", "", "x 2 3 3 4 5 6 7"}));
}

// Lines of the texts that are no text, and texts whose string is left open, count back from the
// end as a text of seven numbers.
TEST(ProcessProjectTest, MovesOtherTextLinesAndOpenStringsCountedFromTheEnd) {
    const Lines texts =
        Merged({"[texts]", "1 2 3 4 5 6 7", "text: \"a b 10 20 7 0 0 1 1", "[end]"}, "A_", 1, -1)
            .Texts.Lines();
    // Counted from the end, the last seven fields of the open string are 10 20 7 0 0 1 1. X and Y
    // move by (1, -1) to 11 and 19; the plain line's 1 2 turns into 2 1.
    EXPECT_EQ(texts, (Lines{"2 1 3 4 5 6 7", "text: \"a b 11 19 7 0 0 1 1"}));
}

// A copy is merged whole or not at all: a bad line leaves the project as it was before the copy,
// the replaced options and board included.
TEST(ProcessProjectTest, StopsAtABadLineLeavingTheProjectAsItWas) {
    // The causes are a Y that is no number, a missing Y (index 4), an empty field between two
    // spaces, a text of five fields where seven are counted back from the end (index -2), and
    // 2147483647 + 1, which leaves the 32-bit range.
    const std::pair<Lines, std::string> cases[] = {
        {{"[parts]", "part: U1", "  pos: 1 x", "part: U2", "[end]"},
         "'x' is not a valid integer value"},
        {{"[parts]", "part: U1", "  pos: 1", "part: U2", "[end]"}, "List index out of bounds (4)"},
        {{"[parts]", "part: U1", "  pos: 1  2", "part: U2", "[end]"},
         "'' is not a valid integer value"},
        {{"[parts]", "part: U1", "[texts]", "a b c d e", "[end]"}, "List index out of bounds (-2)"},
        {{"[parts]", "part: U1", "  pos: 2147483647 0", "[end]"},
         "Coordinate 2147483648 is outside the 32-bit range of project files"},
    };
    // Before the failing copy the project holds options "kept", the board outline and part Z_U0.
    // One extra board line is appended so that a copy whose board replacement was not undone would
    // show.
    const Lines before = {"[options]", "kept",     "[board]", "  corner: 1 0 0 0 0",
                          "[parts]",   "part: U0", "[end]"};
    for (const auto& [lines, message] : cases) {
        TCombinedProject p;
        ProcessProject(p, TProjectText(before), "Z_", 0, 0);
        p.Board.Append("as it was");
        Lines failing = lines;
        failing.insert(failing.begin(), {"[options]", "replaced", "[board]"});
        EXPECT_EQ(test::ErrorOf([&] { ProcessProject(p, TProjectText(failing), "A_", 1, 0); }),
                  message);
        EXPECT_EQ(p.Parts.Lines(), Lines{"part: Z_U0"}) << message;
        EXPECT_EQ(p.Options.Lines(), Lines{"kept"}) << message;
        EXPECT_EQ(p.Board.Lines(), (Lines{"", "outline: 0", "as it was"})) << message;
    }
}

// Each moved coordinate must fit in 32 bits. The extremes pass with zero offsets, an offset of
// 2540000000 exceeds 2147483647, and -1 plus INT64_MIN is below even the 64-bit range. Both of the
// last two throw ProjectError.
TEST(ProcessProjectTest, HoldsCoordinatesWithinTheFileFormat) {
    TCombinedProject p;
    ProcessProject(p, TProjectText({"[nets]", "    vtx: 0 0 -2147483648 2147483647", "[end]"}),
                   "A_", 0, 0);
    EXPECT_EQ(p.nets.Lines(), Lines{"    vtx: 0 0 -2147483648 2147483647"});
    EXPECT_THROW(ProcessProject(p, TProjectText({"[nets]", "    vtx: 0 0 0 0", "[end]"}), "A_",
                                2540000000LL, 0),
                 ProjectError);
    EXPECT_THROW(ProcessProject(p, TProjectText({"[nets]", "    vtx: 0 0 -1 0", "[end]"}), "A_",
                                INT64_MIN, 0),
                 ProjectError);
}

// An empty project still writes every header of the base format, each followed by a blank line. A
// section's lines go between its header and that blank, and no graphics or merges header is
// written.
TEST(WriteCombinedProjectTest, WritesSectionsInFileOrder) {
    const TCombinedProject empty;
    EXPECT_EQ(Written(empty), test::CrLf({"[options]", "", "[footprints]", "", "[board]", "",
                                          "[solder_mask_cutouts]", "", "[parts]", "", "[nets]", "",
                                          "[texts]", "", "[end]"}));
    const TCombinedProject p = Merged(
        {"[options]", "o", "[board]", "  corner: 1 1 1 0", "[texts]", "1 2 3 4 5 6 7", "[end]"});
    EXPECT_EQ(Written(p), test::CrLf({"[options]", "o", "", "[footprints]", "", "[board]", "",
                                      "outline: 0", "", "[solder_mask_cutouts]", "", "[parts]", "",
                                      "[nets]", "", "[texts]", "1 2 3 4 5 6 7", "", "[end]"}));
}

// Writing to a path replaces the old content with exactly the bytes of the callback form. It
// leaves no other file in the folder.
TEST(WriteCombinedProjectTest, ReplacesTheFileWhole) {
    test::TempDir dir;
    const std::string path = dir.Path("out.zbd");
    test::WriteBytes(path, "old content");
    const TCombinedProject p = Merged(test::SampleProjectLines());
    WriteCombinedProject(p, path);
    EXPECT_EQ(test::ReadBytes(path), Written(p));
    EXPECT_EQ(dir.Entries(), Lines{"out.zbd"});
}

// The newer file version: drawn graphics and text strokes.
Lines NewerVersionProject() {
    return {"[options]",
            "file_version: 2.010",
            "[board]",
            "  corner: 1 0 0 0 0",
            "  corner: 2 100 50 0 1",
            "[solder_mask_cutouts]",
            "",
            "[graphics]",
            "polyline: 4 0 10 254000 -1 -1",
            "  corner: 1 10 20 0 0",
            "  corner: 2 30 40 0 1",
            "",
            "[parts]",
            "part: U1",
            "[nets]",
            "[texts]",
            "text: \"HI\" 5 6 7 0 0 1 1",
            "text_line: 1 2 3 4",
            "[merges]",
            "m: 1",
            "[end]"};
}

// Graphics corners move by the offsets (10 + 1000, 20 + 2000) while the polyline line stays as it
// is. A text_line moves both of its points. The graphics section is written between the cutouts
// and the parts, once any copy has set HasGraphics.
TEST(GraphicsTest, MergesDrawingsAndStrokes) {
    TCombinedProject p;
    ProcessProject(p, TProjectText(NewerVersionProject()), "A_", 1000, 2000);
    ProcessProject(p, TProjectText(NewerVersionProject()), "B_", 0, 0);
    EXPECT_TRUE(p.HasGraphics);
    EXPECT_EQ(p.Graphics.Lines(),
              (Lines{"polyline: 4 0 10 254000 -1 -1", "  corner: 1 1010 2020 0 0",
                     "  corner: 2 1030 2040 0 1", "polyline: 4 0 10 254000 -1 -1",
                     "  corner: 1 10 20 0 0", "  corner: 2 30 40 0 1"}));
    EXPECT_EQ(p.Texts.Lines()[1], "text_line: 1001 2002 1003 2004");
    const std::string bytes = Written(p);
    EXPECT_NE(bytes.find("[solder_mask_cutouts]\r\n\r\n[graphics]\r\npolyline"), std::string::npos);
    EXPECT_NE(bytes.find("  corner: 2 30 40 0 1\r\n\r\n[parts]\r\n"), std::string::npos);
    // The merges section is kept after the texts; its line is no group line of the format.
    EXPECT_NE(bytes.find("text_line: 1 2 3 4\r\n\r\n[merges]\r\nm: 1\r\nm: 1\r\n\r\n[end]"),
              std::string::npos);

    // Turned first, as the run does: the graphics corners and strokes turn with the board.
    TProjectText turned(NewerVersionProject());
    RotateProject90(turned);
    TCombinedProject q;
    ProcessProject(q, turned, "A_", 0, 0);
    // A quarter turn maps (x, y) to (y, -x): the corner (10, 20) becomes (20, -10), text_line 1 2
    // 3 4 becomes 2 -1 4 -3, and the text gains angle 90.
    EXPECT_EQ(q.Graphics.Lines()[1], "  corner: 1 20 -10 0 0");
    EXPECT_EQ(q.Texts.Lines(), (Lines{"text: \"HI\" 6 -5 7 90 0 1 1", "text_line: 2 -1 4 -3"}));

    // Clear resets both flags and every list, so the output equals that of an empty project.
    p.Clear();
    EXPECT_FALSE(p.HasGraphics);
    EXPECT_FALSE(p.HasMerges);
    EXPECT_EQ(Written(p), Written(TCombinedProject{}));
}

}  // namespace
}  // namespace zb
