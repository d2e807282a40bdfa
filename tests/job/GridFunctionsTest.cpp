/*
 * Tests the commands that edit a job list: adding project files, deleting, moving, exchanging rows
 * and setting a rotation. Each test works on a TJobList that starts with one free row, and
 * compares its rows as cell triples of path, rotation and a third column. A mirror observer is
 * attached before the first command, and at teardown it must still agree with the list. Project
 * texts written to the temporary folder decide whether an added file is accepted, refused with a
 * notice, or stops the run with an exception.
 */
#include <gtest/gtest.h>

#include "JobTestSupport.h"
#include "base/Errors.h"
#include "job/GridFunctions.h"

namespace zb {
namespace {

using test::Cells;
using test::RowsOf;

// Two corners under [board] give this project an outline, so Add accepts it.
const char* const BoardProject =
    "[options]\r\n[footprints]\r\n[board]\r\n"
    "  corner: 1 0 0 0\r\n  corner: 2 2540000 1270000 0\r\n"
    "[solder_mask_cutouts]\r\n[parts]\r\n[nets]\r\n[texts]\r\n[end]\r\n";
// The corner sits under [solder_mask_cutouts] and [board] is empty, so Add refuses this project
// with a notice and goes on.
const char* const OutlinelessProject =
    "[options]\r\n[footprints]\r\n[board]\r\n"
    "[solder_mask_cutouts]\r\n  corner: 1 0 0 0\r\n[parts]\r\n[nets]\r\n[texts]\r\n[end]\r\n";
// This text has no [board] section, and reading it throws ListIndexError (see the test that stops
// at the first error).
const char* const NoBoardSection = "[options]\r\n[footprints]\r\n[parts]\r\n[end]\r\n";

// Every command runs with a view's mirror attached, which must agree with the list at the end.
class JobCommands : public test::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The observer is attached before any command runs, so the mirror sees every change the
        // test makes.
        job_.SetObserver(&mirror_);
    }
    void TearDown() override {
        // The mirror is checked before the base teardown removes the temporary folder.
        mirror_.ExpectInStep();
        TempDirTest::TearDown();
    }

    void Add(const std::vector<std::string>& paths) {
        AddProjectFiles(job_, paths, [this](const std::string& text) { notices_.push_back(text); });
    }

    TJobList job_;
    // Members are built in the order they are declared, so job_ already exists when the mirror is
    // made from it.
    test::MirrorObserver mirror_{job_};
    std::vector<std::string> notices_;
};

TEST_F(JobCommands, AddFillsTheFreeRowThenAppends) {
    const std::string a = WriteFile("a.zbd", BoardProject);
    const std::string b = WriteFile("b b.zbd", BoardProject);
    Add({a});
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{a, "0", "1"}}));
    // The same path is not folded into its earlier row: a appears twice.
    Add({b, a});  // a project chosen again gets one more row
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{a, "0", "1"}, {b, "0", "1"}, {a, "0", "1"}}));
    EXPECT_TRUE(notices_.empty());
}

TEST_F(JobCommands, AddOverwritesTheRotationOfTheFreeRow) {
    const std::string a = WriteFile("a.zbd", BoardProject);
    // A rotation alone does not make the row taken, and Add replaces that "90" with "0".
    SetRotation(job_, 0, "90");
    EXPECT_TRUE(job_.IsFree(0));
    Add({a});
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{a, "0", "1"}}));
}

TEST_F(JobCommands, AddAppendsAfterAPathOfASingleBlank) {
    const std::string a = WriteFile("a.zbd", BoardProject);
    // A single blank is not empty, so row 0 is no longer free and Add appends after it.
    job_.SetCell(JobRows::PathColumn, 0, " ");
    Add({a});
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{" ", "", ""}, {a, "0", "1"}}));
}

TEST_F(JobCommands, AddRefusesAProjectWithoutBoardOutlineAndGoesOn) {
    const std::string a = WriteFile("a.zbd", BoardProject);
    const std::string b = WriteFile("b.zbd", OutlinelessProject);
    const std::string c = WriteFile("c.zbd", BoardProject);
    Add({a, b, c});
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{a, "0", "1"}, {c, "0", "1"}}));
    EXPECT_EQ(notices_, std::vector<std::string>{"File: " + b +
                                                 " does not have a board outline.  It will not "
                                                 "be added"});
}

TEST_F(JobCommands, AddStopsAtTheFirstErrorKeepingEarlierRows) {
    const std::string a = WriteFile("a.zbd", BoardProject);
    const std::string c = WriteFile("c.zbd", BoardProject);
    const std::string broken = WriteFile("broken.zbd", NoBoardSection);
    // The missing file throws FileOpenError after a was added, so the rows read before the failure
    // remain.
    EXPECT_THROW(Add({a, PathOf("missing.zbd"), c}), FileOpenError);
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{a, "0", "1"}}));  // c was not read
    // The broken project throws after a second row for a was appended, leaving two rows for a.
    EXPECT_THROW(Add({a, broken, c}), ListIndexError);
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{a, "0", "1"}, {a, "0", "1"}}));
    EXPECT_TRUE(notices_.empty());
}

TEST_F(JobCommands, DeleteTheOnlyRowLeavesOneFreeRow) {
    job_.SetRow(0, TJobRow{{"a", "90", "2"}});
    DeleteGridRow(job_, 0);
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{"", "", ""}}));
}

TEST_F(JobCommands, DeleteMovesTheCurrentRowOnlyWhenItWasTheRemovedLastRow) {
    test::Fill(job_, {{"a", "0", "1"}, {"b", "0", "1"}, {"c", "0", "1"}});
    // Deleting row 1 of three keeps the index at 1, which now points at c. Deleting row 1 again
    // removes the last row, so the index falls back to 0.
    job_.SetCurrentRow(1);
    DeleteGridRow(job_, 1);
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{"a", "0", "1"}, {"c", "0", "1"}}));
    EXPECT_EQ(job_.CurrentRow(), 1u);
    DeleteGridRow(job_, 1);
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{"a", "0", "1"}}));
    EXPECT_EQ(job_.CurrentRow(), 0u);
}

TEST_F(JobCommands, MovesExchangeRowsAndKeepTheCurrentIndex) {
    test::Fill(job_, {{"a", "0", "1"}, {"b", "90", "2"}, {"c", "180", "3"}});
    job_.SetCurrentRow(1);
    EXPECT_TRUE(MoveGridRowUp(job_, 1));
    EXPECT_EQ(RowsOf(job_),
              (std::vector<Cells>{{"b", "90", "2"}, {"a", "0", "1"}, {"c", "180", "3"}}));
    EXPECT_EQ(job_.CurrentRow(), 1u);
    EXPECT_TRUE(MoveGridRowUp(job_, 1));  // a second "Up" restores the order
    EXPECT_TRUE(MoveGridRowDown(job_, 1));
    EXPECT_EQ(RowsOf(job_),
              (std::vector<Cells>{{"a", "0", "1"}, {"c", "180", "3"}, {"b", "90", "2"}}));
    EXPECT_EQ(job_.CurrentRow(), 1u);

    const auto before = RowsOf(job_);
    // No row lies above the first or below the last, so both moves return false and the rows stay
    // as they were.
    EXPECT_FALSE(MoveGridRowUp(job_, 0));
    EXPECT_FALSE(MoveGridRowDown(job_, 2));
    EXPECT_EQ(RowsOf(job_), before);
}

TEST_F(JobCommands, ExchangeTurnsEmptyCellsIntoSingleBlanks) {
    job_.SetRow(0, TJobRow{{"a b", "0", ""}});
    job_.AppendRow();  // a free row below it
    // The exchange writes " " into the empty cells of both rows. That makes the former free row
    // taken, so AppendRow then returns the new index 2.
    EXPECT_TRUE(MoveGridRowDown(job_, 0));
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{" ", " ", " "}, {"a b", "0", " "}}));
    EXPECT_TRUE(MoveGridRowUp(job_, 1));
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{"a b", "0", " "}, {" ", " ", " "}}));
    EXPECT_EQ(job_.AppendRow(), 2u);  // the former free row is free no more
}

TEST_F(JobCommands, RotationWritesTheCaptionWhateverTheRow) {
    test::Fill(job_, {{"nowhere.zbd", "0", "1"}, {"b", "0", "1"}});
    // The rotation cell is written even though the row's path names no existing file.
    SetRotation(job_, 0, "270");
    SetRotation(job_, 1, "180");
    EXPECT_EQ(RowsOf(job_), (std::vector<Cells>{{"nowhere.zbd", "270", "1"}, {"b", "180", "1"}}));
}

}  // namespace
}  // namespace zb
