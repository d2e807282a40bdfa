#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "Fixtures.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "combine/CombineJob.h"
#include "combine/ProjectTurns.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

using Lines = std::vector<std::string>;

const std::string FixtureDir = ZB_TEST_FIXTURES;

struct TurnCase {
    int turns;
    std::string firstGraphicsCorner;
    std::string firstStroke;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.turns << " quarter turns";
}

class NewerVersionTest : public ::testing::TestWithParam<TurnCase> {};

// The newer file version's drawings and text strokes turn with the board and land on the panel
// where its board does.
TEST_P(NewerVersionTest, TurnsAndMergesDrawingsAndStrokes) {
    const TurnCase& c = GetParam();
    TProjectText lines = ReadProjectFile(FixtureDir + "/newer-version.zbd");
    RotateProjectTurns(lines, c.turns);
    TBoardExtents e;
    GetBoardExtents(lines, e);
    TCombinedProject project;
    ProcessProject(project, lines, "A_", -std::int64_t{e.MinX}, -std::int64_t{e.MinY});

    const Lines graphics = project.Graphics.Lines();
    ASSERT_EQ(graphics.size(), 8u);
    EXPECT_EQ(graphics[0], "");
    EXPECT_EQ(graphics[1], "polyline: 4 0 10 254000 -1 -1");
    EXPECT_EQ(graphics[2], c.firstGraphicsCorner);
    EXPECT_EQ(graphics[5], "line: 2 0 7 540000 -1");
    const Lines texts = project.Texts.Lines();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], c.firstStroke);

    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    EXPECT_NE(bytes.find("[solder_mask_cutouts]\r\n\r\n[graphics]\r\n\r\npolyline"),
              std::string::npos);
    EXPECT_NE(bytes.find("[texts]"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("[merges]\r\n\r\n  merge: \"A_GND\" 0\r\n\r\n[end]\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Turns, NewerVersionTest,
                         ::testing::Values(TurnCase{0, "  corner: 1 1000000 1000000 0 0",
                                                    "text_line: 8000000 2000000 8500000 3000000"},
                                           TurnCase{1, "  corner: 1 1000000 19000000 0 0",
                                                    "text_line: 2000000 12000000 3000000 11500000"},
                                           TurnCase{2, "  corner: 1 19000000 9000000 0 0",
                                                    "text_line: 12000000 8000000 11500000 7000000"},
                                           TurnCase{3, "  corner: 1 9000000 1000000 0 0",
                                                    "text_line: 8000000 8000000 7000000 8500000"}),
                         [](const auto& info) {
                             return "Turns" + std::to_string(info.param.turns);
                         });

using test::RowTable;

// A project of the older version combines to exactly the bytes it always did: no graphics
// section appears, nothing else moves. The key lines are worked out by hand. The sample's box is
// x 1000000..21320000, y 2000000..14700000 (800 x 500 mils); gaps 100 mils = 2540000, at most
// 1200 mils high. A at y 0 and B at 500 + 100 = 600 mils = 15240000 move by (-1000000,
// -2000000) and (-1000000, 13240000). C, turned to (y, -x), is 800 mils high and would end at
// 600 + 500 + 100 + 800 > 1200: a new column at 800 + 100 = 900 mils = 22860000. Its box is
// x 2000000..14700000, y -21320000..-1000000, so it moves by (20860000, 21320000).
TEST(OlderVersionTest, CombinesByteForByteAsBefore) {
    test::TempDir dir;
    const std::string path = dir.Path("older.zbd");
    test::WriteBytes(path, test::CrLf(test::SampleProjectLines()));
    RowTable rows;
    rows.rows = {{path, "0", "2"}, {path, "90", "1"}};
    TCombinedProject project;
    ASSERT_TRUE(CombineJob(rows, 100, 100, 1200, project));
    const std::string out = dir.Path("out.zbd");
    WriteCombinedProject(project, out);
    const std::string panel = test::ReadBytes(out);
    const std::string line = "\r\n";
    EXPECT_EQ(
        test::MissingInOrder(
            panel,
            {"name: \"A_DIP8\"" + line, "name: \"B_DIP8\"" + line, "name: \"C_DIP8\"" + line,
             // Without kept outlines the board section is one empty outline.
             "[board]" + line + line + "outline: 0" + line + line + "[solder_mask_cutouts]",
             // The cut-out's corner (5000000, 6000000).
             "  corner: 1 4000000 4000000 0 0" + line,
             "  corner: 1 4000000 19240000 0 0" + line,   // 6000000 + 13240000
             "  corner: 1 26860000 16320000 0 0" + line,  // (6000000, -5000000) moved by C
             // The part at (10000000, 8000000), 90 degrees.
             "part: A_U1" + line, "  pos: 9000000 6000000 0 90 0 0" + line, "part: B_U1" + line,
             "  pos: 9000000 21240000 0 90 0 0" + line,
             // (8000000, -10000000) moved by C, 90 + 90.
             "part: C_U1" + line, "  pos: 28860000 11320000 0 180 0 0" + line,
             "net: \"C_GND\" 0 0 0 0" + line, "  pin: 1 C_U1.1 0 0 0" + line,
             // The second vertex (12000000, 8000000) and the area's corner (3000000,
             // 4000000), turned and moved by C.
             "    vtx: 1 28860000 9320000 1 0 0" + line, "    corner: 1 24860000 18320000 0" + line,
             // The text at (2000000, 3000000), 0 degrees.
             "text: \"REV A\" 1000000 1000000 7 0 0 1000000 100000" + line,
             "text: \"REV A\" 1000000 16240000 7 0 0 1000000 100000" + line,
             // (3000000, -2000000) moved by C, 0 + 90.
             "text: \"REV A\" 23860000 19320000 7 90 0 1000000 100000" + line, "[end]" + line}),
        "");
    EXPECT_EQ(panel.find("[graphics]"), std::string::npos);
    EXPECT_EQ(panel.find("[merges]"), std::string::npos);
    EXPECT_EQ(panel, test::ReadBytes(FixtureDir + "/older-version-combined.zbd"));
}

}  // namespace
}  // namespace zb
