/*
 * Tests the text helpers the project-file code builds on. These are: splitting and joining at a
 * separator; bounds-checked line access; cutting raw bytes into lines; and reading a file, with
 * its error messages. They also check measuring the board section's extents and turning a whole
 * project a quarter turn. The turning tests compare each section's kinds of lines before and
 * after, and the error messages thrown for missing fields, unreadable numbers and misplaced
 * headers. They also check that lines already rewritten stay rewritten when a later line fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "Fixtures.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/ProjectTurns.h"
#include "format/ZBDFunctions.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

using Lines = std::vector<std::string>;

using test::ErrorOf;

// Every occurrence of the separator cuts, so doubled spaces give empty tokens. A single trailing
// separator adds no token: "a " gives {"a"}, and "a  " gives {"a", ""}. Joining back therefore
// loses exactly one trailing space.
TEST(SplitStringTest, CutsAtEverySingleSpaceAndJoinsBack) {
    const std::pair<std::string, Lines> cases[] = {
        {"a b", {"a", "b"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a"}},
        {" ", {""}},
        {"", {}},
        {"abc", {"abc"}},
        {"a  ", {"a", ""}},
        {"  corner: 1", {"", "", "corner:", "1"}},
    };
    for (const auto& [text, tokens] : cases) {
        EXPECT_EQ(SplitString(text, " "), tokens) << "'" << text << "'";
        const std::string joined = JoinStrings(tokens, " ");
        EXPECT_EQ(joined, text.ends_with(' ') ? text.substr(0, text.size() - 1) : text);
    }
    EXPECT_EQ(JoinStrings({}, " "), "");
    EXPECT_EQ(JoinStrings({"x"}, ", "), "x");
    EXPECT_EQ(SplitString("a, b, c", ", "), (Lines{"a", "b", "c"}));
}

// Both Get and Put check the index, and the message names it, negative or not.
TEST(ProjectTextTest, AccessIsBoundsTested) {
    TProjectText text(Lines{"a", "b"});
    EXPECT_EQ(text.Get(1), "b");
    EXPECT_EQ(ErrorOf([&] { text.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { text.Put(-1, "x"); }), "List index out of bounds (-1)");
}

// A CR, an LF or CR LF each end a line, so LF then CR gives an empty line between. A break at the
// very end adds no line. A NUL byte ends the reading, dropping "c" and "d". High bytes pass
// through unchanged.
TEST(ParseProjectTextTest, FollowsTheReadingRules) {
    const std::pair<std::string, Lines> cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"\xE9t\xE9\x80\xFF", {"\xE9t\xE9\x80\xFF"}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(ParseProjectText(bytes).Lines(), lines);
}

TEST(ReadProjectFileTest, ReadsBytesAndReportsTheFullPath) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("p.zbd"), "[options]\r\nx\n");
    EXPECT_EQ(ReadProjectFile(dir.Path("p.zbd")).Lines(), (Lines{"[options]", "x"}));

    const std::string missing = dir.Path("missing.zbd");
    EXPECT_EQ(ErrorOf([&] { ReadProjectFile(missing); }),
              "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));
    // A relative path is reported with the folder it was looked for in.
    const auto cwd = std::filesystem::current_path();
    // The working folder is restored right after the failing call and before any check, so later
    // tests resolve paths as before.
    std::filesystem::current_path(dir.Root());
    const std::string relative = ErrorOf([] { ReadProjectFile("nope.zbd"); });
    std::filesystem::current_path(cwd);
    EXPECT_EQ(relative,
              "Cannot open file \"" + dir.Path("nope.zbd") + "\". " + std::strerror(ENOENT));
    // Naming a folder instead of a file also fails with the same opening words.
    EXPECT_NE(ErrorOf([&] { ReadProjectFile(dir.Root()); }).find("Cannot open file"),
              std::string::npos);
}

TBoardExtents Measure(const Lines& lines) {
    // A default record, filled only if GetBoardExtents succeeds.
    TBoardExtents e;
    GetBoardExtents(TProjectText(lines), e);
    return e;
}

TEST(GetBoardExtentsTest, MeasuresOnlyTheBoardSection) {
    const TBoardExtents e = Measure(test::SampleProjectLines());
    EXPECT_EQ(e, (TBoardExtents{1000000, 14700000, 21320000, 2000000}));
    // The board header is found by its leading text; an empty board has the start values.
    EXPECT_EQ(Measure({"x", "[board] ", "  corner: 1 -5 7 0", "[solder_mask_cutouts]"}),
              (TBoardExtents{-5, 7, -5, 7}));
    const TBoardExtents none =
        Measure({"x", "[board]", "[solder_mask_cutouts]", "  corner: 1 5 5 0"});
    EXPECT_FALSE(none.HasOutline());
    EXPECT_EQ(none, TBoardExtents{});
}

TEST(GetBoardExtentsTest, FailuresLeaveTheRecordAlone) {
    const std::pair<Lines, std::string> cases[] = {
        {{}, "List index out of bounds (1)"},
        {{"[board]", "  corner: 1 0 0 0", "[solder_mask_cutouts]"}, "List index out of bounds (3)"},
        {{"x", "[board]", "  corner: 1 0 0 0"}, "List index out of bounds (3)"},
        {{"x", "[board]", "  corner: 1 0", "[solder_mask_cutouts]"},
         "List index out of bounds (5)"},
        {{"x", "[board]", "  corner: 1", "[solder_mask_cutouts]"}, "List index out of bounds (4)"},
        {{"x", "[board]", "  corner: 1 1.5 0 0", "[solder_mask_cutouts]"},
         "'1.5' is not a valid integer value"},
        {{"x", "[board]", "  corner: 1 0  0", "[solder_mask_cutouts]"},
         "'' is not a valid integer value"},
    };
    for (const auto& [lines, message] : cases) {
        TBoardExtents e{1, 2, 3, 4};
        EXPECT_EQ(ErrorOf([&] { GetBoardExtents(TProjectText(lines), e); }), message);
        EXPECT_EQ(e, (TBoardExtents{1, 2, 3, 4}));
    }
}

Lines Turned(Lines lines, int turns = 1) {
    // Applies RotateProject90 the given number of times, one quarter turn each.
    TProjectText text(std::move(lines));
    for (int i = 0; i < turns; ++i)
        RotateProject90(text);
    return text.Lines();
}

// A skeleton project whose ranges hold the given lines.
Lines Skeleton(const Lines& board, const Lines& parts = {}, const Lines& nets = {},
               const Lines& texts = {}) {
    // The corner lines before "[board]" and after "[end]" lie outside every range. Since both
    // sides of each comparison are built here, they must come back untouched.
    Lines lines{"[options]", "  corner: 1 9 9 0", "[board]"};
    lines.insert(lines.end(), board.begin(), board.end());
    lines.push_back("[solder_mask_cutouts]");
    lines.push_back("[parts]");
    lines.insert(lines.end(), parts.begin(), parts.end());
    lines.push_back("[nets]");
    lines.insert(lines.end(), nets.begin(), nets.end());
    lines.push_back("[texts]");
    lines.insert(lines.end(), texts.begin(), texts.end());
    lines.push_back("[end]");
    lines.push_back("  corner: 1 9 9 0");
    return lines;
}

TEST(RotateProject90Test, TurnsPointsAQuarterClockwise) {
    // A point (x, y) becomes (y, -x): (100, -25) gives (-25, -100), and two turns give (-100, 25).
    EXPECT_EQ(Turned(Skeleton({"  corner: 3 100 -25 0"})), Skeleton({"  corner: 3 -25 -100 0"}));
    EXPECT_EQ(Turned(Skeleton({"  corner: 3 100 -25 0"}), 2), Skeleton({"  corner: 3 -100 25 0"}));
    // The y token moves as text; only the x token is read.
    EXPECT_EQ(Turned(Skeleton({"  corner: 1 +5 007 0"})), Skeleton({"  corner: 1 007 -5 0"}));
    EXPECT_EQ(Turned(Skeleton({"  corner: 1 $10 $20 0"})), Skeleton({"  corner: 1 $20 -16 0"}));
    EXPECT_EQ(Turned(Skeleton({"  corner: 1 0 5 0"})), Skeleton({"  corner: 1 5 0 0"}));
    // A rewritten line loses its final space; others keep it; a doubled space shifts the fields.
    EXPECT_EQ(Turned(Skeleton({"  corner: 1 2 3 0 ", "outline: 4 "})),
              Skeleton({"  corner: 1 3 -2 0", "outline: 4 "}));
    // The doubled space adds an empty token, so the x field at token 4 is "1" and the y field is
    // "2". This gives "2 -1", and the "3" stays as it was.
    EXPECT_EQ(Turned(Skeleton({"  corner:  1 2 3"})), Skeleton({"  corner:  2 -1 3"}));
}

// In parts, the pos point turns and its angle goes from 90 to 180, while a corner there stays. In
// nets, vtx and corner turn, while pos stays. A text's point turns and its angle goes from 359 to
// 89. A text_line turns both its points: (1, 2) to (2, -1) and (3, 4) to (4, -3).
TEST(RotateProject90Test, TurnsEveryKindInItsRange) {
    const Lines before =
        Skeleton({"  corner: 1 10 20 0"}, {"  pos: 10 20 0 90 0", "  corner: 1 5 5 0"},
                 {"    vtx: 0 10 20 1", "    corner: 1 10 20 0", "  pos: 1 2 3 4 5"},
                 {"text: \"A B x 10 20 7 359 0 1 1", "text_line: 1 2 3 4"});
    const Lines after =
        Skeleton({"  corner: 1 20 -10 0"}, {"  pos: 20 -10 0 180 0", "  corner: 1 5 5 0"},
                 {"    vtx: 0 20 -10 1", "    corner: 1 20 -10 0", "  pos: 1 2 3 4 5"},
                 {"text: \"A B x 20 -10 7 89 0 1 1", "text_line: 2 -1 4 -3"});
    EXPECT_EQ(Turned(before), after);
}

// 90 is added and a truncating remainder by 360 is taken, so negative results keep their sign:
// -180 gives -90. 450 gives 180, and $10 reads as 16, giving 106. 2147483647 gives 217 (127 + 90)
// without overflowing.
TEST(RotateProject90Test, TurnsAnglesByTruncatingRemainder) {
    const std::pair<const char*, const char*> angles[] = {
        {"0", "90"},  {"270", "0"},    {"359", "89"},  {"450", "180"},
        {"-90", "0"}, {"-180", "-90"}, {"$10", "106"}, {"2147483647", "217"},
    };
    for (const auto& [from, to] : angles)
        EXPECT_EQ(Turned(Skeleton({}, {std::string("  pos: 0 0 0 ") + from})),
                  Skeleton({}, {std::string("  pos: 0 0 0 ") + to}))
            << from;
}

TEST(RotateProject90Test, FindsItsHeadersAsWholeLines) {
    // Line 0 may be the board header here, unlike the measurement.
    EXPECT_EQ(Turned({"[board]", "  corner: 1 1 2 0", "[solder_mask_cutouts]", "[parts]", "[nets]",
                      "[texts]", "[end]"}),
              (Lines{"[board]", "  corner: 1 2 -1 0", "[solder_mask_cutouts]", "[parts]", "[nets]",
                     "[texts]", "[end]"}));
    // A header with a trailing space, a missing "[end]", headers out of order, and no lines at all
    // each make the search run past the last line. The reported index therefore equals the line
    // count.
    const Lines failing[] = {
        {"[board] ", "[solder_mask_cutouts]", "[parts]", "[nets]", "[texts]", "[end]"},
        {"[board]", "[solder_mask_cutouts]", "[parts]", "[nets]", "[texts]"},
        {"[board]", "[parts]", "[solder_mask_cutouts]", "[nets]", "[texts]", "[end]"},
        {},
    };
    for (const Lines& lines : failing)
        EXPECT_EQ(ErrorOf([&] { Turned(lines); }),
                  "List index out of bounds (" + std::to_string(lines.size()) + ")");
}

TEST(RotateProject90Test, ReportsBadFields) {
    // Token numbers count the empty tokens of the indent. In "  pos: 1 2 3", the angle is token 6;
    // in "    vtx: 0 1", the y is token 7. A corner x of -2147483648 becomes a y of 2147483648,
    // which is past the 32-bit range.
    const std::pair<Lines, std::string> cases[] = {
        {Skeleton({"  corner: 1 5"}), "List index out of bounds (5)"},
        {Skeleton({"  corner: 1"}), "List index out of bounds (4)"},
        {Skeleton({"  corner: 1 a 5"}), "'a' is not a valid integer value"},
        {Skeleton({}, {"  pos: 1 2 3"}), "List index out of bounds (6)"},
        {Skeleton({}, {"  pos: 1 2 3 x"}), "'x' is not a valid integer value"},
        {Skeleton({}, {}, {"    vtx: 0 1"}), "List index out of bounds (7)"},
        // A text's fields count from its string, the first field where no quote opens it, and
        // back from the end where the string is left open.
        {Skeleton({}, {}, {}, {"text: a b c d"}), "'b' is not a valid integer value"},
        {Skeleton({}, {}, {}, {"text: WORD"}), "List index out of bounds (2)"},
        {Skeleton({}, {}, {}, {"text: \"A B\" 1"}), "List index out of bounds (4)"},
        {Skeleton({}, {}, {}, {"text: \"a b c d"}), "List index out of bounds (-2)"},
        {Skeleton({}, {}, {}, {"text_line: 1 2 3"}), "List index out of bounds (4)"},
        {Skeleton({}, {}, {}, {"text_line: 1 2 z 4"}), "'z' is not a valid integer value"},
        {Skeleton({"  corner: 1 -2147483648 0 0"}),
         "Coordinate 2147483648 is outside the 32-bit range of project files"},
    };
    for (const auto& [lines, message] : cases)
        EXPECT_EQ(ErrorOf([&] { Turned(lines); }), message);
}

TEST(RotateProject90Test, LeavesEarlierRewritesInPlaceOnFailure) {
    // Lines are rewritten one at a time. The first corner is already turned when the second's "x"
    // throws, and nothing is rolled back.
    TProjectText text(Skeleton({"  corner: 1 1 2 0", "  corner: 2 x 2 0"}));
    EXPECT_THROW(RotateProject90(text), ConversionError);
    EXPECT_EQ(text.Get(3), "  corner: 1 2 -1 0");
    EXPECT_EQ(text.Get(4), "  corner: 2 x 2 0");
}

TEST(RotateProjectTurnsTest, ManyTurnsEqualTurningThatManyTimes) {
    const Lines start = Skeleton({"  corner: 1 +5 007 0", "  corner: 2 $10 -2147483647 0"},
                                 {"  pos: x1 0X2 0 -359 0"}, {"    vtx: 0 -7 +8 1"},
                                 {"text: \"T\" 1 2 3 -270 0 1 1", "text_line: 1 -2 +3 004"});
    // Up to 24 turns covers several full cycles of four.
    for (int turns = 0; turns <= 24; ++turns) {
        TProjectText fast{start};
        RotateProjectTurns(fast, turns);
        EXPECT_EQ(fast.Lines(), Turned(start, turns)) << turns << " turns";
    }
    TProjectText huge{start};
    RotateProjectTurns(huge, 2147483647 / 90);  // the rotation cell 2147483647
    // The lines repeat every four turns once each token has been rewritten as a plain number. So 8
    // plus the count modulo 4 single turns, here 9, must give the same text as the full count.
    EXPECT_EQ(huge.Lines(), Turned(start, 8 + (2147483647 / 90) % 4));
}

}  // namespace
}  // namespace zb
