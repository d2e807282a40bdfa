// Loading any job file, then saving the job and loading the saved file into a new job: the
// lines are cut by the reading rules, no cell keeps a byte that the rules never store, and the
// saved job comes back row for row, empty cells as a single blank.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "GridFunctions.h"
#include "JobList.h"
#include "WorkFolder.h"

namespace {

using zb::fuzz::WorkFolder;
using zb::fuzz::WriteFile;

// The lines as the reading rules cut them, written out plainly.
std::vector<std::string> ReadingRulesLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            if (c != '\r')
                line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

std::vector<zb::TJobRow> RowsOf(const zb::TJobList& job) {
    std::vector<zb::TJobRow> rows;
    for (std::size_t row = 0; row < job.RowCount(); ++row)
        rows.push_back(zb::TJobRow{{job.Cell(0, row), job.Cell(1, row), job.Cell(2, row)}});
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string loadPath = folder.Path("in.zbq");
    const std::string savePath = folder.Path("out.zbq");
    WriteFile(loadPath, bytes);

    zb::TJobList loaded;
    zb::LoadGridFromFile(loaded, loadPath);

    zb::TJobList expected;
    for (const std::string& line : ReadingRulesLines(bytes))
        zb::SetRowLine(expected, expected.AppendRow(), line);
    const std::vector<zb::TJobRow> rows = RowsOf(loaded);
    if (rows.size() != expected.RowCount())
        std::abort();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < zb::TJobList::ColumnCount; ++column) {
            const std::string& cell = rows[row].Cells[static_cast<std::size_t>(column)];
            if (cell != expected.Cell(column, row) ||
                cell.find_first_of(std::string_view("\r\n\x1A\0", 4)) != std::string::npos)
                std::abort();
        }
    }

    zb::SaveGridToFile(loaded, savePath);
    zb::TJobList reloaded;
    zb::LoadGridFromFile(reloaded, savePath);
    // A saved job always holds a row; its first line fills the new job's free row.
    if (reloaded.RowCount() != rows.size())
        std::abort();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < zb::TJobList::ColumnCount; ++column) {
            const std::string& cell = rows[row].Cells[static_cast<std::size_t>(column)];
            if (reloaded.Cell(column, row) != (cell.empty() ? " " : cell))
                std::abort();
        }
    }
    return 0;
}
