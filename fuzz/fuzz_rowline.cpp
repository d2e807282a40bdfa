// Row lines both ways. Three cells made from the input go through GetRowLine and SetRowLine and
// must come back unchanged, an empty cell as a single blank; and any line at all, read by
// SetRowLine, must survive the same round trip.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "job/GridFunctions.h"
#include "job/JobList.h"

namespace {

std::string Expected(const std::string& cell) {
    return cell.empty() ? " " : cell;
}

// GetRowLine of row 0 read back into row 1 must give row 0's cells, empty ones as a blank.
void CheckRoundTrip(zb::TJobList& job) {
    zb::SetRowLine(job, 1, zb::GetRowLine(job, 0));
    for (int column = 0; column < zb::TJobList::ColumnCount; ++column)
        if (job.Cell(column, 1) != Expected(job.Cell(column, 0)))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    zb::TJobRow cells;
    for (std::string& cell : cells.Cells) {
        cell = input.ConsumeRandomLengthString(64);
        // A NUL ends a row line, and no cell can hold one.
        std::erase(cell, '\0');
    }
    const std::string line = input.ConsumeRemainingBytesAsString();

    zb::TJobList job;
    job.SetRow(0, zb::TJobRow{{"x", "y", "z"}});
    if (job.AppendRow() != 1)
        std::abort();
    job.SetRow(0, cells);
    CheckRoundTrip(job);

    zb::SetRowLine(job, 0, line);
    for (int column = 0; column < zb::TJobList::ColumnCount; ++column)
        if (job.Cell(column, 0).find('\0') != std::string::npos)
            std::abort();
    CheckRoundTrip(job);
    return 0;
}
