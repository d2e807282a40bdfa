// What the panel keeps of its boards: the board outlines on request, renumbered across the
// panel, and the merge groups of the newer file version, always, with the parts' references
// shifted past the groups of the copies before. Their key lines are worked out by hand; the
// whole panels are compared byte for byte with checked-in ones too.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"

namespace zb {
namespace {

const std::string Kept = std::string(ZB_TEST_FIXTURES) + "/kept";

std::string Written(const TCombinedProject& project) {
    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

std::string Combined(const test::RowTable& rows, bool keepOutlines) {
    TCombinedProject project;
    project.KeepOutlines = keepOutlines;
    EXPECT_TRUE(CombineJob(rows, 100, 100, 0, project));
    return Written(project);
}

// Two copies of each file version (A, B of older.zbd; C, D of newer.zbd), all turned alike, in
// one column with gaps of 100 mils = 2540000. The lines below are worked out by hand:
//   older.zbd's board box is x 1000000..26400000, y 2000000..17240000 (1000 x 600 mils),
//   newer.zbd's x 0..20000000, y 0..10000000. Turned k times, (x, y) is (y, -x), (-x, -y),
//   (-y, x) for k = 1, 2, 3. A copy is moved by (-minX, column y - minY) of its turned box.
//   Column y: A 0, B = height A + gap, C = 2 * B, D = C + height C + gap.
struct KeptCase {
    int Rotation;
    const char* OlderCorner;   // B's outline 2, first corner (1000000, 2000000)
    const char* NewerCorner;   // D's outline 6, third corner (20000000, 10000000)
    const char* NewerDrawing;  // C's drawing, first corner (500000, 9000000)
    const char* OlderPart;     // B's part (10000000, 8000000) at 90 degrees
    const char* OlderText;     // A's text (12000000, 9000000) at 0 degrees
    const char* NewerStroke;   // C's stroke (8000000, 2000000, 8500000, 3000000)
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << "rotation " << c.Rotation;
}

const KeptCase KeptCases[] = {
    // Column y: B 15240000 + 2540000 = 17780000, C 35560000, D 35560000 + 10000000 + 2540000 =
    // 48100000. Moves: A (-1000000, -2000000), B (-1000000, 15780000), C (0, 35560000),
    // D (0, 48100000).
    {0, "  corner: 1 0 17780000 0 0",                      // 1000000 - 1000000, 2000000 + 15780000
     "  corner: 3 20000000 58100000 0 0 5",                // 10000000 + 48100000
     "  corner: 1 500000 44560000 0 0",                    // 9000000 + 35560000
     "  pos: 9000000 23780000 0 90 0 0",                   // 10000000 - 1000000, 8000000 + 15780000
     "text: \"Q\" 11000000 7000000 7 0 0 1000000 100000",  // 12000000 - 1000000, 9000000 - 2000000
     "text_line: 8000000 37560000 8500000 38560000"},      // y + 35560000
    // Column y: B 25400000 + 2540000 = 27940000, C 55880000, D 55880000 + 20000000 + 2540000 =
    // 78420000. Turned boxes: older x 2000000..17240000, y -26400000..-1000000; newer x
    // 0..10000000, y -20000000..0. Moves: A (-2000000, 26400000), B (-2000000, 54340000),
    // C (0, 75880000), D (0, 98420000).
    {90, "  corner: 1 0 53340000 0 0",                      // (2000000, -1000000) moved by B
     "  corner: 3 10000000 78420000 0 0 5",                 // (10000000, -20000000) moved by D
     "  corner: 1 9000000 75380000 0 0",                    // (9000000, -500000) moved by C
     "  pos: 6000000 44340000 0 180 0 0",                   // (8000000, -10000000) moved by B
     "text: \"Q\" 7000000 14400000 7 90 0 1000000 100000",  // (9000000, -12000000) moved by A
     "text_line: 2000000 67880000 3000000 67380000"},  // (2000000, -8000000, 3000000, -8500000)
    // Column y as for 0. Turned boxes: older x -26400000..-1000000, y -17240000..-2000000;
    // newer x -20000000..0, y -10000000..0. Moves: A (26400000, 17240000), B (26400000,
    // 35020000), C (20000000, 45560000), D (20000000, 58100000).
    {180, "  corner: 1 25400000 33020000 0 0",               // (-1000000, -2000000) moved by B
     "  corner: 3 0 48100000 0 0 5",                         // (-20000000, -10000000) moved by D
     "  corner: 1 19500000 36560000 0 0",                    // (-500000, -9000000) moved by C
     "  pos: 16400000 27020000 0 270 0 0",                   // (-10000000, -8000000) moved by B
     "text: \"Q\" 14400000 8240000 7 180 0 1000000 100000",  // (-12000000, -9000000) moved by A
     "text_line: 12000000 43560000 11500000 42560000"},      // (-8000000, -2000000, -8500000, ...)
    // Column y as for 90. Turned boxes: older x -17240000..-2000000, y 1000000..26400000;
    // newer x -10000000..0, y 0..20000000. Moves: A (17240000, -1000000), B (17240000,
    // 26940000), C (10000000, 55880000), D (10000000, 78420000).
    {270, "  corner: 1 15240000 27940000 0 0",  // (-2000000, 1000000) moved by B
     "  corner: 3 0 98420000 0 0 5",            // (-10000000, 20000000) moved by D
     "  corner: 1 1000000 56380000 0 0",        // (-9000000, 500000) moved by C
     "  pos: 9240000 36940000 0 0 0 0",         // (-8000000, 10000000) moved by B, 270 + 90
     "text: \"Q\" 8240000 11000000 7 270 0 1000000 100000",  // (-9000000, 12000000) moved by A
     "text_line: 8000000 63880000 7000000 64380000"},        // (-2000000, 8000000, -3000000, ...)
};

class KeptSectionsTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptSectionsTest, PanelKeepsOutlinesAndMergeGroups) {
    const KeptCase& c = GetParam();
    const std::string rotation = std::to_string(c.Rotation);
    test::RowTable rows;
    rows.rows = {{Kept + "/older.zbd", rotation, "2"}, {Kept + "/newer.zbd", rotation, "2"}};
    const std::string panel = Combined(rows, true);
    const std::string line = "\r\n";
    EXPECT_EQ(test::MissingInOrder(
                  panel, {"outline: 4 2" + line + c.OlderCorner + line, "outline: 4 6 7 1" + line,
                          c.NewerCorner + line, "outline: 4 7 7 1" + line,
                          "[graphics]" + line + line + "line: 2 0 7 540000 -1" + line +
                              c.NewerDrawing + line,
                          "part: B_Q1" + line + "  shape: \"B_SOT23\"" + line + c.OlderPart + line,
                          "[texts]" + line + line + c.OlderText + line, c.NewerStroke + line}),
              "");
    // Whatever the turn: every outline numbered on across the panel in order, names with the
    // copy's prefix, and C's groups (2 of them) shifted past by D's references.
    EXPECT_EQ(test::MissingInOrder(panel, {"name: \"A_SOT23\"",
                                           "name: \"B_SOT23\"",
                                           "name: \"C_R0603\"",
                                           "name: \"D_R0603\"",
                                           "outline: 4 0" + line,
                                           "outline: 3 1" + line,
                                           "outline: 4 2" + line,
                                           "outline: 3 3" + line,
                                           "outline: 4 4 7 1" + line,
                                           "outline: 4 5 7 1" + line,
                                           "outline: 4 6 7 1" + line,
                                           "outline: 4 7 7 1" + line,
                                           "part: A_Q1",
                                           "part: B_Q1",
                                           "part: C_R1",
                                           "  merge: 1" + line,
                                           "  merge: -1" + line,
                                           "  merge: 0 extra" + line,
                                           "part: D_R1",
                                           "  merge: 3" + line,
                                           "  merge: -1" + line,
                                           "  merge: 2 extra" + line,
                                           "  merge: \"C_Merge-1\" 254000",
                                           "  merge: \"C_Power\" 0",
                                           "  merge: \"D_Merge-1\" 254000",
                                           "  merge: \"D_Power\" 0"}),
              "");
    EXPECT_EQ(panel.find("outline: 4 8"), std::string::npos);
    // And the whole panel as checked in.
    EXPECT_EQ(panel, test::ReadBytes(Kept + "/expected-" + rotation + ".zbd"));
}

INSTANTIATE_TEST_SUITE_P(Rotations, KeptSectionsTest, ::testing::ValuesIn(KeptCases),
                         [](const auto& info) {
                             return "Rotation" + std::to_string(info.param.Rotation);
                         });

// An outline's index goes after its last blank: a line that ends in one already has the blank
// before the index, and one that has the index in place keeps every other byte.
TEST(KeptSectionsTest, AnOutlineThatEndsInABlankGetsNoSecondBlank) {
    test::TempDir dir;
    const std::string board = dir.Path("blank.zbd");
    test::WriteBytes(
        board,
        test::CrLf({"[options]", "[board]", "outline: 2 ", "  corner: 1 0 0 0 0",
                    "  corner: 2 2540000 2540000 0 1", "outline: 1 9 ", "  corner: 1 0 0 0 1",
                    "[solder_mask_cutouts]", "[parts]", "[nets]", "[texts]", "[end]"}));
    test::RowTable rows;
    rows.rows = {{board, "0", "2"}};
    const std::string panel = Combined(rows, true);
    // B stands 100 + 100 mils = 5080000 above A.
    EXPECT_NE(panel.find("[board]\r\n\r\noutline: 2 0\r\n  corner: 1 0 0 0 0\r\n"
                         "  corner: 2 2540000 2540000 0 1\r\n\r\noutline: 1 1 \r\n"
                         "  corner: 1 0 0 0 1\r\n\r\noutline: 2 2\r\n"
                         "  corner: 1 0 5080000 0 0\r\n  corner: 2 2540000 7620000 0 1\r\n\r\n"
                         "outline: 1 3 \r\n  corner: 1 0 5080000 0 1\r\n\r\n[solder_mask_cutouts]"),
              std::string::npos)
        << panel;
}

TEST(KeptSectionsTest, WithoutOutlinesTheBoardSectionStaysEmptyAndTheGroupsStay) {
    test::RowTable rows;
    rows.rows = {{Kept + "/newer.zbd", "0", "2"}};
    const std::string panel = Combined(rows, false);
    EXPECT_NE(panel.find("[board]\r\n\r\noutline: 0\r\n\r\n[solder_mask_cutouts]"),
              std::string::npos);
    EXPECT_NE(panel.find("  merge: 1\r\n"), std::string::npos);
    EXPECT_NE(panel.find("  merge: 3\r\n"), std::string::npos);
    EXPECT_NE(panel.find("  merge: 2 extra\r\n"), std::string::npos);
    EXPECT_TRUE(
        panel.ends_with("[merges]\r\n\r\n  merge: \"A_Merge-1\" 254000\r\n"
                        "  merge: \"A_Power\" 0\r\n\r\n  merge: \"B_Merge-1\" 254000\r\n"
                        "  merge: \"B_Power\" 0\r\n\r\n[end]\r\n"));
    // The older version has no groups, and its panel no merges section.
    rows.rows = {{Kept + "/older.zbd", "0", "2"}};
    EXPECT_EQ(Combined(rows, false).find("merge"), std::string::npos);
}

// The panel with outlines is a project with a board outline: it can be combined again.
TEST(KeptSectionsTest, APanelWithOutlinesCombinesAgain) {
    test::TempDir dir;
    test::RowTable rows;
    rows.rows = {{Kept + "/older.zbd", "0", "1"}, {Kept + "/newer.zbd", "90", "1"}};
    const std::string panel = dir.Path("panel.zbd");
    test::WriteBytes(panel, Combined(rows, true));

    rows.rows = {{panel, "0", "2"}};
    const std::string again = Combined(rows, true);
    EXPECT_NE(again.find("part: A_A_Q1\r\n"), std::string::npos);
    EXPECT_NE(again.find("part: B_B_R1\r\n"), std::string::npos);
    EXPECT_NE(again.find("  merge: \"B_B_Power\" 0\r\n"), std::string::npos);
    // Four outlines a panel, numbered on across both.
    for (const char* outline :
         {"outline: 4 0\r\n", "outline: 3 1\r\n", "outline: 4 2 7 1\r\n", "outline: 4 7 7 1\r\n"})
        EXPECT_NE(again.find(outline), std::string::npos) << outline;
    EXPECT_EQ(again.find("outline: 4 8"), std::string::npos);
}

TEST(KeptSectionsTest, KeptOutlinesStayWithinThe32BitRange) {
    test::TempDir dir;
    const std::string tall = dir.Path("tall.zbd");
    test::WriteBytes(tall, test::CrLf({"[options]", "[board]", "outline: 2", "  corner: 1 0 0 0 0",
                                       "  corner: 2 10 1500000000 0 1", "[solder_mask_cutouts]",
                                       "[parts]", "[nets]", "[texts]", "[end]"}));
    test::RowTable rows;
    rows.rows = {{tall, "0", "2"}};
    TCombinedProject project;
    project.KeepOutlines = true;
    // The second copy's box leaves the range, kept or not: the run stops there as the plan does.
    const std::string beyond =
        "Copy B_ (tall.zbd) would stand at 3002.540 mm, beyond the "
        "2147.483 mm a project file can hold; set a maximum height or a "
        "panel size";
    EXPECT_EQ(test::ErrorOf([&] { CombineJob(rows, 100, 100, 0, project); }), beyond);
    project.KeepOutlines = false;
    EXPECT_EQ(test::ErrorOf([&] { CombineJob(rows, 100, 100, 0, project); }), beyond);
    // One copy stands within it.
    rows.rows = {{tall, "0", "1"}};
    EXPECT_TRUE(CombineJob(rows, 100, 100, 0, project));
}

}  // namespace
}  // namespace zb
