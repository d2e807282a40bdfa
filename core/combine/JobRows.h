#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zb {

// Where a row's cells were read from: a job file (as named) and its line from 1. Rows made
// otherwise have none.
struct RowSource {
    std::shared_ptr<const std::string> File;
    std::size_t Line = 0;
};

// Read-only view of the job's rows, so the combine run reads the job list where it lives.
class JobRows {
  public:
    static constexpr int PathColumn = 0;
    static constexpr int RotationColumn = 1;
    static constexpr int CountColumn = 2;

    virtual ~JobRows() = default;
    virtual std::size_t RowCount() const = 0;
    virtual const std::string& Cell(int column, std::size_t row) const = 0;
    // Null for a row of no job file.
    virtual const RowSource* SourceOf(std::size_t /*row*/) const { return nullptr; }
};

}  // namespace zb
