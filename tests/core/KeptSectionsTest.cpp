// What the panel keeps of its boards: the board outlines on request, renumbered across the
// panel, and the merge groups of the newer file version, always, with the parts' references
// shifted past the groups of the copies before. Compared byte for byte with checked-in panels.
#include <gtest/gtest.h>

#include <cstdlib>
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

// Two copies of each file version, all turned alike. ZB_WRITE_EXPECTED=1 writes the expected
// panels anew, to be read and checked by eye before they are committed.
class KeptSectionsTest : public ::testing::TestWithParam<int> {};

TEST_P(KeptSectionsTest, PanelKeepsOutlinesAndMergeGroups) {
    const std::string rotation = std::to_string(GetParam());
    test::RowTable rows;
    rows.rows = {{Kept + "/older.zbd", rotation, "2"}, {Kept + "/newer.zbd", rotation, "2"}};
    const std::string panel = Combined(rows, true);
    const std::string expected = Kept + "/expected-" + rotation + ".zbd";
    if (std::getenv("ZB_WRITE_EXPECTED"))
        test::WriteBytes(expected, panel);
    EXPECT_EQ(panel, test::ReadBytes(expected));
}

INSTANTIATE_TEST_SUITE_P(Rotations, KeptSectionsTest, ::testing::Values(0, 90, 180, 270));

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
    EXPECT_EQ(test::ErrorOf([&] { CombineJob(rows, 100, 100, 0, project); }),
              "Coordinate 3002540000 is outside the 32-bit range of project files");
    project.KeepOutlines = false;
    EXPECT_TRUE(CombineJob(rows, 100, 100, 0, project));
}

}  // namespace
}  // namespace zb
