#pragma once

#include <cstddef>
#include <string>

namespace zb {

// Read-only view of the job's rows, so the combine run reads the job list where it lives.
class JobRows {
  public:
    static constexpr int PathColumn = 0;
    static constexpr int RotationColumn = 1;
    static constexpr int CountColumn = 2;

    virtual ~JobRows() = default;
    virtual std::size_t RowCount() const = 0;
    virtual const std::string& Cell(int column, std::size_t row) const = 0;
};

}  // namespace zb
