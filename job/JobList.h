#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "combine/JobRows.h"

namespace zb {

// One job row: project path, rotation in degrees, repeat count, all as text exactly as set.
struct TJobRow {
    std::array<std::string, 3> Cells;
    RowSource Source = {};  // the job file's line, while no cell has been changed since
};

// Told of every change, so that a view can show the list itself rather than a copy of it.
// The "About" calls come before the change, the others after it.
class TJobListObserver {
  public:
    virtual ~TJobListObserver() = default;
    virtual void RowsAboutToBeAppended(std::size_t /*first*/, std::size_t /*last*/) {}
    virtual void RowsAppended() {}
    virtual void RowsAboutToBeRemoved(std::size_t /*first*/, std::size_t /*last*/) {}
    virtual void RowsRemoved() {}
    virtual void CellsChanged(std::size_t /*firstRow*/, std::size_t /*lastRow*/) {}
    virtual void CurrentRowChanged(std::size_t /*row*/) {}
};

// The job: never fewer than one row; a new list holds one free row (three empty cells).
class TJobList : public JobRows {
  public:
    static constexpr int ColumnCount = 3;

    TJobList();

    std::size_t RowCount() const override { return rows_.size(); }
    // Raises ListIndexError for a row or column outside the list.
    const std::string& Cell(int column, std::size_t row) const override;
    const RowSource* SourceOf(std::size_t row) const override;
    void SetCell(int column, std::size_t row, std::string text);
    // All three cells at once, told as one change.
    void SetRow(std::size_t row, TJobRow cells);

    // A row is free when its path cell is empty; only the last row's freeness matters.
    bool IsFree(std::size_t row) const { return Cell(PathColumn, row).empty(); }

    // Fills the last row when it is free, otherwise adds an empty row; gives the row's index.
    std::size_t AppendRow();

    // Removes the last row (there must be more than one) and keeps the current row inside.
    void RemoveLastRow();
    // The rows below `row` move up by one and the last row goes (there must be more than one).
    // Rows keep their indexes as the grid's do: the current row stays where it is unless it was
    // the last row, and then it becomes the new last row.
    void RemoveRow(std::size_t row);

    // The row of the grid's focused cell, always 0 .. RowCount() - 1.
    std::size_t CurrentRow() const { return currentRow_; }
    void SetCurrentRow(std::size_t row);

    void SetObserver(TJobListObserver* observer) { observer_ = observer; }

  private:
    void CheckRow(std::size_t row) const;

    std::vector<TJobRow> rows_;
    std::size_t currentRow_ = 0;
    TJobListObserver* observer_ = nullptr;
};

}  // namespace zb
