/*
 * Checks that drawings and text strokes of the newer project version turn and shift along with the
 * board, and that a project of the older version still combines to stored bytes. The parameterized
 * test turns the newer fixture by each of four turn counts and offsets it by the negated minimum
 * of its board extents, so the turned board starts at zero. It then checks chosen graphics and
 * text lines and the written bytes. The other test combines two rows of a temporary sample file
 * and compares the output with a fixture byte for byte.
 */
#include <gtest/gtest.h>

#include <array>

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

// One turn count, with the graphics corner line and the text stroke line expected after turning,
// as the combined project lists them.
struct TurnCase {
    int turns;
    std::string firstGraphicsCorner;
    std::string firstStroke;
};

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
    // Offsetting by minus the minimum X and Y moves the turned board's lowest corner to zero,
    // which is why each turn count gives different corner numbers; the "A_" prefix reappears in
    // the merge name A_GND checked below.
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
    // The writer hands its output to the sink in pieces; appending them all gives one string, so
    // the searches below can match text that spans pieces.
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    // The graphics section must come directly after the solder mask cutouts section, each header
    // followed by a CRLF blank line.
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
                                                    "text_line: 8000000 8000000 7000000 8500000"}));

using test::RowTable;

// A project of the older version combines to exactly the bytes it always did: no graphics
// section appears, nothing else moves.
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
    EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(FixtureDir + "/older-version-combined.zbd"));
}

}  // namespace
}  // namespace zb
