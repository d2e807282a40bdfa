/*
 * Tests TJobList on its own. A new list holds one free row with row 0 current. Cell, row and
 * current-row calls outside the list raise ListIndexError. Cells keep their text byte for byte,
 * AppendRow reuses the last row while its path is empty, and removing a row shifts the rows after
 * it. A MirrorObserver attached after the rows are set rebuilds its copy from the notifications
 * alone, so ExpectInStep catches any change the list made without telling its observer, or told
 * wrongly.
 */
#include <gtest/gtest.h>

#include "JobTestSupport.h"
#include "base/Errors.h"
#include "job/JobList.h"

namespace zb {
namespace {

using test::Cells;
using test::RowsOf;

TEST(JobList, StartsWithOneFreeRow) {
    const TJobList job;
    EXPECT_EQ(job.RowCount(), 1u);
    EXPECT_EQ(RowsOf(job), (std::vector<Cells>{{"", "", ""}}));
    EXPECT_TRUE(job.IsFree(0));
    EXPECT_EQ(job.CurrentRow(), 0u);
}

TEST(JobList, CellsOutsideTheListRaiseListIndexError) {
    TJobList job;
    try {
        job.Cell(0, 1);
        FAIL() << "no error";
    } catch (const ListIndexError& error) {
        // Cell takes the column first and the row second, so the 1 in the message is the row index
        // that fell outside this one-row list.
        EXPECT_STREQ(error.what(), "List index out of bounds (1)");
    }
    EXPECT_THROW(job.Cell(3, 0), ListIndexError);
    EXPECT_THROW(job.Cell(-1, 0), ListIndexError);
    EXPECT_THROW(job.SetCell(0, 1, "x"), ListIndexError);
    EXPECT_THROW(job.SetRow(1, TJobRow{}), ListIndexError);
    EXPECT_THROW(job.SetCurrentRow(1), ListIndexError);
    EXPECT_THROW(job.RemoveLastRow(), ListIndexError);  // never below one row
    EXPECT_EQ(job.RowCount(), 1u);
}

TEST(JobList, CellsHoldTheirTextExactly) {
    TJobList job;
    const std::string text = "  \xE9t\xE9 \"x\",\t ";
    job.SetCell(0, 0, text);
    job.SetCell(2, 0, " ");
    EXPECT_EQ(job.Cell(0, 0), text);
    EXPECT_EQ(job.Cell(1, 0), "");
    EXPECT_EQ(job.Cell(2, 0), " ");
}

TEST(JobList, AppendFillsTheLastRowOnlyWhenItsPathIsEmpty) {
    TJobList job;
    job.SetCell(JobRows::RotationColumn, 0, "90");
    job.SetCell(JobRows::CountColumn, 0, "3");
    EXPECT_EQ(job.AppendRow(), 0u);  // the other cells play no part
    EXPECT_EQ(job.RowCount(), 1u);

    job.SetCell(JobRows::PathColumn, 0, " ");  // a single blank is a path
    EXPECT_EQ(job.AppendRow(), 1u);
    EXPECT_EQ(job.RowCount(), 2u);
    EXPECT_EQ(RowsOf(job)[1], (Cells{"", "", ""}));
    EXPECT_EQ(job.AppendRow(), 1u);  // still free
    EXPECT_EQ(job.RowCount(), 2u);

    job.SetCurrentRow(1);
    job.SetCell(JobRows::PathColumn, 1, "b");
    job.SetCell(JobRows::PathColumn, 0, "");  // only the last row's freeness counts
    EXPECT_EQ(job.AppendRow(), 2u);
    EXPECT_EQ(job.CurrentRow(), 1u);  // appending never moves it
}

TEST(JobList, RemoveRowShiftsCellsAndKeepsTheCurrentIndex) {
    struct Case {
        std::size_t current;
        std::size_t removed;
        std::vector<Cells> rows;
        std::size_t currentAfter;
    };
    // Three rows a, b and c. The current index is kept as a number and does not follow its row. It
    // is brought down to the new last row only when it would fall past the end: with row 2
    // current, removing row 0 leaves 1.
    const Case cases[] = {
        {1, 1, {{"a", "0", "1"}, {"c", "0", "1"}}, 1},
        {0, 1, {{"a", "0", "1"}, {"c", "0", "1"}}, 0},
        {2, 0, {{"b", "0", "1"}, {"c", "0", "1"}}, 1},  // the current row was the last one
        {2, 2, {{"a", "0", "1"}, {"b", "0", "1"}}, 1},
        {1, 2, {{"a", "0", "1"}, {"b", "0", "1"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << ", removed " << c.removed);
        TJobList job;
        test::Fill(job, {{"a", "0", "1"}, {"b", "0", "1"}, {"c", "0", "1"}});
        job.SetCurrentRow(c.current);
        // The mirror copies the filled rows and is told the current row by hand before it is
        // attached, since SetCurrentRow above ran with no observer.
        test::MirrorObserver mirror(job);
        mirror.CurrentRowChanged(c.current);
        job.SetObserver(&mirror);
        job.RemoveRow(c.removed);
        EXPECT_EQ(RowsOf(job), c.rows);
        EXPECT_EQ(job.CurrentRow(), c.currentAfter);
        mirror.ExpectInStep();
    }
}

TEST(JobList, ObserverIsToldOfEveryChange) {
    TJobList job;
    test::MirrorObserver mirror(job);
    job.SetObserver(&mirror);
    job.SetCell(1, 0, "90");
    // Row 0 is still free here, so this AppendRow returns 0 without adding a row. The next
    // AppendRow adds row 1.
    job.SetRow(job.AppendRow(), TJobRow{{"a", "0", "1"}});
    job.SetRow(job.AppendRow(), TJobRow{{"b", "0", "1"}});
    job.SetCurrentRow(1);
    job.SetCell(2, 1, "7");
    // Row 1 is current when it goes, so the current row must come down to 0 and the observer must
    // be told of it.
    job.RemoveLastRow();
    job.SetCurrentRow(0);
    mirror.ExpectInStep();
}

}  // namespace
}  // namespace zb
