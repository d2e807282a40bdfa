#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "job/JobList.h"

namespace zb::test {

using Cells = std::array<std::string, 3>;

// Test parameters print as their bytes, cut short so that test names stay readable.
inline std::string Shown(const std::string& bytes) {
    constexpr std::size_t Limit = 40;
    return ::testing::PrintToString(bytes.size() <= Limit ? bytes : bytes.substr(0, Limit) + "...");
}

inline std::vector<Cells> RowsOf(const TJobList& job) {
    std::vector<Cells> rows;
    for (std::size_t row = 0; row < job.RowCount(); ++row) {
        rows.push_back({job.Cell(0, row), job.Cell(1, row), job.Cell(2, row)});
    }
    return rows;
}

inline void Fill(TJobList& job, const std::vector<Cells>& rows) {
    for (const Cells& cells : rows) {
        job.SetRow(job.AppendRow(), TJobRow{cells});
    }
}

// A view's copy of the list, kept up to date only through the notifications: when it differs
// from the list, a change went untold (or was told wrongly).
class MirrorObserver : public TJobListObserver {
  public:
    explicit MirrorObserver(const TJobList& job) : job_(job), rows_(RowsOf(job)) {}

    void RowsAboutToBeAppended(std::size_t first, std::size_t last) override {
        EXPECT_EQ(first, rows_.size());
        EXPECT_EQ(job_.RowCount(), rows_.size());
        pending_ = last - first + 1;
    }
    void RowsAppended() override {
        ASSERT_EQ(job_.RowCount(), rows_.size() + pending_);
        for (std::size_t row = rows_.size(); row < job_.RowCount(); ++row) {
            rows_.push_back({job_.Cell(0, row), job_.Cell(1, row), job_.Cell(2, row)});
        }
    }
    void RowsAboutToBeRemoved(std::size_t first, std::size_t last) override {
        ASSERT_LE(first, last);
        ASSERT_LT(last, rows_.size());
        removeFirst_ = first;
        removeLast_ = last;
    }
    void RowsRemoved() override {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(removeFirst_),
                    rows_.begin() + static_cast<std::ptrdiff_t>(removeLast_ + 1));
        EXPECT_EQ(job_.RowCount(), rows_.size());
    }
    void CellsChanged(std::size_t firstRow, std::size_t lastRow) override {
        ASSERT_LT(lastRow, job_.RowCount());
        for (std::size_t row = firstRow; row <= lastRow; ++row) {
            rows_[row] = {job_.Cell(0, row), job_.Cell(1, row), job_.Cell(2, row)};
        }
    }
    void CurrentRowChanged(std::size_t row) override {
        // A view may move its cursor at once, so the row must exist in both copies.
        EXPECT_LT(row, job_.RowCount());
        EXPECT_LT(row, rows_.size());
        current_ = row;
    }

    void ExpectInStep() const {
        EXPECT_EQ(rows_, RowsOf(job_));
        EXPECT_EQ(current_, job_.CurrentRow());
    }

  private:
    const TJobList& job_;
    std::vector<Cells> rows_;
    std::size_t current_ = 0;
    std::size_t pending_ = 0;
    std::size_t removeFirst_ = 0;
    std::size_t removeLast_ = 0;
};

// A fresh folder for each test, removed with everything in it afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return dir_.Path(name); }

    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }

    static std::string ReadFile(const std::string& path) { return ReadBytes(path); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names = dir_.Entries();
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
};

}  // namespace zb::test
