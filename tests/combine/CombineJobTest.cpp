/*
 * Tests the placing and merging of board copies listed in a row table, where each row gives a
 * project file, a rotation cell and a count cell. CombineJob reads, turns and merges every copy
 * into one TCombinedProject, and WalkJob hands each PlacedInstance to a callback. Copies stack
 * upward in a column, one vertical gap apart. A copy that would overrun the maximum height starts
 * a new column, one horizontal gap past the widest board of the column before. Each copy gets the
 * next letter prefix and an offset that moves its outline's lower-left corner onto its place.
 */
#include <gtest/gtest.h>

#include <array>

#include "Fixtures.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/Prefixes.h"

namespace zb {
namespace {

using Lines = std::vector<std::string>;

using test::RowTable;

// Layout units in one mil. A 900-mil place is 900 * 25400 = 22860000 units in a position line.
constexpr std::int64_t Mil = 25400;

// A board whose outline box starts at (minX, minY) layout units, with one part at that corner.
std::string BoardProject(std::int64_t minX, std::int64_t minY, std::int64_t widthMils,
                         std::int64_t heightMils) {
    // The outline corners are (minX, minY) and that corner plus the size in mils. U1 sits on the
    // lower-left corner, so its merged position shows the copy's place directly.
    const std::string x0 = std::to_string(minX), y0 = std::to_string(minY);
    const std::string x1 = std::to_string(minX + widthMils * Mil),
                      y1 = std::to_string(minY + heightMils * Mil);
    return test::CrLf(
        {"[options]", "units: MIL", "[board]", "  corner: 1 " + x0 + " " + y0 + " 0 0",
         "  corner: 2 " + x1 + " " + y1 + " 0 1", "[solder_mask_cutouts]", "[parts]", "part: U1",
         "  pos: " + x0 + " " + y0 + " 0 0 0", "[nets]", "[texts]", "[end]"});
}

class CombineJobTest : public ::testing::Test {
  protected:
    std::string Project(const std::string& name, const std::string& bytes) {
        const std::string path = dir.Path(name);
        test::WriteBytes(path, bytes);
        return path;
    }

    // The walk's callback appends every instance it sees. Copy is set to null in the stored
    // copies, so the checks use only the placement fields. completed, if given, receives WalkJob's
    // result.
    std::vector<PlacedInstance> Walk(const RowTable& rows, CombineSettings settings,
                                     bool* completed = nullptr) {
        std::vector<PlacedInstance> placed;
        const bool done = WalkJob(rows, settings, [&](const PlacedInstance& p) {
            placed.push_back(p);
            placed.back().Copy = nullptr;
        });
        if (completed)
            *completed = done;
        return placed;
    }

    test::TempDir dir;
};

// Stacking would reach 500 + 100 + 500 = 1100 > 900 mils, so B_ starts a column at 800 + 100 = 900
// mils. Each offset is minus the outline box's corner, so the first copy's part lands at 0 0.
TEST_F(CombineJobTest, PlacesTwoBoardsInTwoColumnsWhenTheHeightIsExceeded) {
    const std::string board = Project("b.zbd", BoardProject(1000000, 2000000, 800, 500));
    RowTable rows;
    rows.rows = {{board, "0", "2"}};
    TCombinedProject project;
    ASSERT_TRUE(CombineJob(rows, 100, 100, 900, project));
    EXPECT_EQ(project.Parts.Lines(), (Lines{"part: A_U1", "  pos: 0 0 0 0 0", "part: B_U1",
                                            "  pos: " + std::to_string(900 * Mil) + " 0 0 0 0"}));

    const auto placed = Walk(rows, {100, 100, 900});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].Offset.X, -1000000);
    EXPECT_EQ(placed[0].Offset.Y, -2000000);
    EXPECT_EQ(placed[1].Position.At.X, 900 * Mil);
    EXPECT_TRUE(placed[1].Position.StartedColumn);
    EXPECT_EQ(placed[1].Prefix, "B_");
}

// The limit is inclusive. 500 + 100 + 500 = 1100 fits at 1100, putting the second copy at Y = 600
// mils. At 1099 the second copy moves to X = 300 + 100 = 400 mils instead.
TEST_F(CombineJobTest, AcceptsAColumnExactlyAtTheLimit) {
    const std::string board = Project("b.zbd", BoardProject(0, 0, 300, 500));
    RowTable rows;
    rows.rows = {{board, "0", "2"}};
    const auto fits = Walk(rows, {100, 100, 1100});
    EXPECT_EQ(fits[1].Position.At.X, 0);
    EXPECT_EQ(fits[1].Position.At.Y, 600 * Mil);
    const auto breaks = Walk(rows, {100, 100, 1099});
    EXPECT_EQ(breaks[1].Position.At.X, 400 * Mil);
    EXPECT_EQ(breaks[1].Position.At.Y, 0);
    // No limit at 0 or below: one column.
    for (const std::int32_t none : {0, -5})
        EXPECT_EQ(Walk(rows, {100, 100, none})[1].Position.At.X, 0);
}

// A new column clears the widest board of the column before, not the last one placed there.
TEST_F(CombineJobTest, ANewColumnClearsTheWidestBoardOfTheColumnBefore) {
    const std::string wide = Project("w.zbd", BoardProject(0, 0, 800, 500));
    const std::string narrow = Project("n.zbd", BoardProject(1000000, 2000000, 300, 200));
    RowTable rows;
    rows.rows = {{wide, "0", "1"}, {narrow, "0", "2"}};
    const auto placed = Walk(rows, {100, 100, 1000});
    ASSERT_EQ(placed.size(), 3u);
    // The narrow board fits above the wide one: 500 + 100 + 200 = 800 <= 1000 mils.
    EXPECT_EQ(placed[1].Position.At.X, 0);
    EXPECT_EQ(placed[1].Position.At.Y, 600 * Mil);
    EXPECT_FALSE(placed[1].Position.StartedColumn);
    // The next would end at 800 + 100 + 200 = 1100 > 1000: a column at 800 + 100 mils, where
    // the last board's width would give 300 + 100.
    EXPECT_TRUE(placed[2].Position.StartedColumn);
    EXPECT_EQ(placed[2].Position.At.X, 900 * Mil);
    EXPECT_EQ(placed[2].Position.At.Y, 0);

    TCombinedProject project;
    ASSERT_TRUE(CombineJob(rows, 100, 100, 1000, project));
    // The part at the box's lower-left corner lands on the place: 900 * 25400 = 22860000.
    EXPECT_EQ(project.Parts.Lines(),
              (Lines{"part: A_U1", "  pos: 0 0 0 0 0", "part: B_U1", "  pos: 0 15240000 0 0 0",
                     "part: C_U1", "  pos: 22860000 0 0 0 0"}));
}

// A first copy taller than the limit (1000 > 500 mils) makes CombineJob return false with nothing
// merged. A tall copy later only gets a column of its own, and the walk still completes. It lands
// at 100 + 100 = 200 mils, and the next small copy at 200 + 200 + 100 = 500 mils.
TEST_F(CombineJobTest, StopsOnlyWhenTheFirstBoardIsTooTall) {
    const std::string small = Project("s.zbd", BoardProject(0, 0, 100, 100));
    const std::string tall = Project("t.zbd", BoardProject(0, 0, 200, 1000));
    RowTable rows;
    rows.rows = {{tall, "0", "1"}, {small, "0", "1"}};
    TCombinedProject project;
    EXPECT_FALSE(CombineJob(rows, 100, 100, 500, project));
    EXPECT_TRUE(project.Parts.Empty());

    rows.rows = {{small, "0", "1"}, {tall, "0", "1"}, {small, "0", "1"}};
    bool completed = false;
    const auto placed = Walk(rows, {100, 100, 500}, &completed);
    EXPECT_TRUE(completed);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].Position.At.X, 200 * Mil);
    EXPECT_EQ(placed[2].Position.At.X, 200 * Mil + 300 * Mil);
}

// Rows whose count is 0 or negative (" -3" with its leading space included) give no copies. They
// raise no error, even with a missing file and a rotation of "x". The letters still run on, so the
// fourth row's copy is C_ and Row holds its zero-based index 3. In 27 copies, the 26th is Z_ and
// the 27th is AA_.
TEST_F(CombineJobTest, SkipsRowsWithoutCopiesAndRunsTheLettersOn) {
    const std::string board = Project("b.zbd", BoardProject(0, 0, 100, 100));
    RowTable rows;
    rows.rows = {{board, "0", "2"},
                 {dir.Path("missing.zbd"), "x", "0"},
                 {board, "0", " -3"},
                 {board, "0", "1"}};
    const auto placed = Walk(rows, {100, 100, 0});
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[2].Prefix, "C_");
    EXPECT_EQ(placed[2].Row, 3u);

    rows.rows = {{board, "0", "27"}};
    const auto many = Walk(rows, {0, 0, 0});
    EXPECT_EQ(many[25].Prefix, "Z_");
    EXPECT_EQ(many[26].Prefix, "AA_");
}

// The degrees are cut down to whole quarter turns and not reduced modulo four. 45 gives 0, 360
// gives 4, 450 gives 5, a negative angle gives 0, and a leading space is accepted.
TEST_F(CombineJobTest, TurnsByWholeQuarters) {
    const std::string board = Project("b.zbd", BoardProject(0, 0, 100, 100));
    const std::pair<const char*, std::int64_t> rotations[] = {
        {"45", 0}, {"-90", 0}, {"90", 1}, {"180", 2}, {"360", 4}, {"450", 5}, {" 270", 3}};
    for (const auto& [cell, turns] : rotations) {
        RowTable rows;
        rows.rows = {{board, cell, "1"}};
        EXPECT_EQ(Walk(rows, {})[0].Turns, turns) << cell;
    }
}

// The second row's faults each throw Error with the message shown; an empty row fails first on a
// cell read as an integer. The first row's copy stays merged as its two part lines, "part:" and "
// pos:".
TEST_F(CombineJobTest, PassesErrorsThrough) {
    const std::string board = Project("b.zbd", BoardProject(0, 0, 100, 100));
    const std::string bare =
        Project("bare.zbd", test::CrLf({"x", "[board]", "[solder_mask_cutouts]", "[parts]",
                                        "[nets]", "[texts]", "[end]"}));
    const std::pair<std::array<std::string, 3>, std::string> cases[] = {
        {{"", "", ""}, "'' is not a valid integer value"},
        {{board, "ninety", "1"}, "'ninety' is not a valid integer value"},
        {{dir.Path("gone.zbd"), "0", "1"},
         "Cannot open file \"" + dir.Path("gone.zbd") + "\". No such file or directory"},
        {{bare, "0", "1"}, "File: " + bare + " does not have a board outline"},
    };
    for (const auto& [row, message] : cases) {
        RowTable rows;
        rows.rows = {{board, "0", "1"}, row};
        TCombinedProject project;
        try {
            CombineJob(rows, 100, 100, 0, project);
            ADD_FAILURE() << "no error for " << message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // The instances merged before the error stay until the next run.
        EXPECT_EQ(project.Parts.Count(), 2u) << message;
    }
}

// With vertical and horizontal gaps of 100000 mils and a 150-mil limit, the second copy starts a
// column at 100 + 100000 mils, that is 2540000000 + 2540000 units. This does not fit 32 bits, so
// the walk and the merge throw ProjectError. With only the vertical gap and no limit, the copies
// stack in one column, and the second lands 100 + 100000 mils up, equally out of range.
TEST_F(CombineJobTest, UsesSixtyFourBitPositionsAndRefusesUnwritableCoordinates) {
    const std::string board = Project("b.zbd", BoardProject(0, 0, 100, 100));
    RowTable rows;
    rows.rows = {{board, "0", "2"}};
    ColumnPlacement columns(100000, 100000, 150);
    columns.Place({100 * Mil, 100 * Mil});
    EXPECT_EQ(columns.Place({100 * Mil, 100 * Mil})->At.X, 2540000000LL + 100 * Mil);
    // The walk stops at the copy that leaves the range, before any consumer sees it.
    EXPECT_THROW(Walk(rows, {100000, 100000, 150}), ProjectError);
    TCombinedProject project;
    EXPECT_THROW(CombineJob(rows, 100000, 100000, 150, project), ProjectError);
    EXPECT_THROW(CombineJob(rows, 100000, 0, 0, project), ProjectError);
}

// A run with rotation 90 must match turning with RotateProject90 by hand, measuring the extents
// and merging at minus the lower-left corner.
TEST_F(CombineJobTest, MergesInstancesLikeProcessProject) {
    const std::string path = Project("sample.zbd", test::CrLf(test::SampleProjectLines()));
    RowTable rows;
    rows.rows = {{path, "90", "1"}};
    TCombinedProject viaRun;
    ASSERT_TRUE(CombineJob(rows, 100, 100, 0, viaRun));

    TProjectText turned(test::SampleProjectLines());
    RotateProject90(turned);
    TBoardExtents e;
    GetBoardExtents(turned, e);
    TCombinedProject direct;
    ProcessProject(direct, turned, "A_", -std::int64_t{e.MinX}, -std::int64_t{e.MinY});
    EXPECT_EQ(viaRun.nets.Lines(), direct.nets.Lines());
    EXPECT_EQ(viaRun.Texts.Lines(), direct.Texts.Lines());
}

// When the last letter passes Z, it goes back to A and one more A is added, so the sequence is A
// to Z, AA to AZ, then AAA, never reaching BA.
TEST(NextPrefixTest, RunsOnlyTheLastLetter) {
    std::string letters = "A";
    std::vector<std::string> seen;
    for (int k = 0; k < 60; ++k) {
        seen.push_back(letters);
        NextPrefix(letters);
    }
    EXPECT_EQ(seen[0], "A");
    EXPECT_EQ(seen[25], "Z");
    EXPECT_EQ(seen[26], "AA");
    EXPECT_EQ(seen[27], "AB");
    EXPECT_EQ(seen[51], "AZ");
    EXPECT_EQ(seen[52], "AAA");
}

// The packed walk names its copies by index; it must name them as the walk's letters run.
TEST(NextPrefixTest, PrefixOfAnIndexIsWhereTheLettersRunTo) {
    std::string letters = "A";
    for (std::size_t index = 0; index < 2000; ++index) {
        ASSERT_EQ(PrefixOf(index), letters + "_") << index;
        NextPrefix(letters);
    }
}

}  // namespace
}  // namespace zb
