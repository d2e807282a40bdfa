// Loading any job file, then saving the job and loading the saved file into a new job: the
// lines are cut by the reading rules, a relative path gets the job file's folder in front, no
// cell keeps a byte that the rules never store, and the saved job comes back row for row, empty
// cells as a single blank.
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

#include "WorkFolder.h"
#include "base/Errors.h"
#include "job/GridFunctions.h"
#include "job/JobList.h"

namespace {

using zb::fuzz::WorkFolder;

// The bytes 0x01 to 0x20.
const std::string& BlankBytes() {
    static const std::string blanks = [] {
        std::string bytes;
        for (char c = 0x01; c <= 0x20; ++c)
            bytes += c;
        return bytes;
    }();
    return blanks;
}
using zb::fuzz::WriteFile;

// The lines as the reading rules cut them, written out plainly.
std::vector<std::string> ReadingRulesLines(std::string_view bytes) {
    // Ctrl+Z ends the text; a NUL ends only its line, which SetRowLine cuts there.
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

// A path cell with something besides blanks that does not start at the root.
bool IsRelative(const std::string& cell) {
    const std::size_t first = cell.find_first_not_of(BlankBytes());
    return first != std::string::npos && cell[0] != '/';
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
    try {
        zb::LoadGridFromFile(loaded, loadPath);
    } catch (const zb::Error&) {
        // A path that a CR or NUL would join to or cut from another is refused whole: the job
        // stays as it was.
        if (loaded.RowCount() != zb::TJobList().RowCount() || !loaded.Cell(0, 0).empty())
            std::abort();
        return 0;
    }

    zb::TJobList expected;
    for (const std::string& line : ReadingRulesLines(bytes)) {
        const std::size_t row = expected.AppendRow();
        zb::SetRowLine(expected, row, line);
        if (IsRelative(expected.Cell(0, row)))
            expected.SetCell(0, row, folder.Path("") + expected.Cell(0, row));
    }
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
