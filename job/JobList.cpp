#include "job/JobList.h"

#include <utility>

#include "base/Errors.h"

namespace zb {

TJobList::TJobList() : rows_(1) {}

void TJobList::CheckRow(std::size_t row) const {
    if (row >= rows_.size()) {
        throw ListIndexError(static_cast<long long>(row));
    }
}

const std::string& TJobList::Cell(int column, std::size_t row) const {
    CheckRow(row);
    if (column < 0 || column >= ColumnCount) {
        throw ListIndexError(column);
    }
    return rows_[row].Cells[static_cast<std::size_t>(column)];
}

void TJobList::SetCell(int column, std::size_t row, std::string text) {
    Cell(column, row);  // bounds test
    rows_[row].Cells[static_cast<std::size_t>(column)] = std::move(text);
    rows_[row].Source = {};
    if (observer_) {
        observer_->CellsChanged(row, row);
    }
}

const RowSource* TJobList::SourceOf(std::size_t row) const {
    CheckRow(row);
    return rows_[row].Source.File ? &rows_[row].Source : nullptr;
}

void TJobList::SetRow(std::size_t row, TJobRow cells) {
    CheckRow(row);
    rows_[row] = std::move(cells);
    if (observer_) {
        observer_->CellsChanged(row, row);
    }
}

std::size_t TJobList::AppendRow() {
    if (!rows_.back().Cells[PathColumn].empty()) {
        const std::size_t index = rows_.size();
        if (observer_) {
            observer_->RowsAboutToBeAppended(index, index);
        }
        rows_.emplace_back();
        if (observer_) {
            observer_->RowsAppended();
        }
    }
    return rows_.size() - 1;
}

void TJobList::RemoveLastRow() {
    RemoveRow(rows_.size() - 1);
}

void TJobList::RemoveRow(std::size_t row) {
    CheckRow(row);
    if (rows_.size() < 2) {
        // The list never drops below one row; DeleteGridRow empties the only row instead.
        throw ListIndexError(static_cast<long long>(row));
    }
    const std::size_t last = rows_.size() - 1;
    // Moved before the removal, so that an observer never sees a current row outside the list.
    if (currentRow_ == last) {
        currentRow_ = last - 1;
        if (observer_) {
            observer_->CurrentRowChanged(currentRow_);
        }
    }
    if (observer_) {
        observer_->RowsAboutToBeRemoved(last, last);
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    if (observer_) {
        observer_->RowsRemoved();
        if (row < last) {
            observer_->CellsChanged(row, last - 1);
        }
    }
}

void TJobList::SetCurrentRow(std::size_t row) {
    CheckRow(row);
    // Told only on a real change, so a view that echoes the call back does not loop.
    if (row != currentRow_) {
        currentRow_ = row;
        if (observer_) {
            observer_->CurrentRowChanged(row);
        }
    }
}

}  // namespace zb
