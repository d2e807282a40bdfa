// The row line and the job file. Text is handled as single-byte characters: every byte is one
// character, so no byte of a multi-byte sequence can be mistaken for a quote, comma or blank.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Errors.h"
#include "io/TextFile.h"
#include "job/JobFile.h"
#include "job/JobPaths.h"

namespace zb {

using namespace std::string_literals;

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';
constexpr char EndOfFile = '\x1A';
constexpr std::size_t LargestJobFile = std::size_t{64} * 1024 * 1024;

// Blank in the row-line sense: any control character or the space, but not NUL.
bool IsBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x20;
}

bool NeedsQuotes(std::string_view cell) {
    for (const char c : cell) {
        if (IsBlank(c) || c == Quote || c == Comma) {
            return true;
        }
    }
    return false;
}

void AppendCellForm(std::string& out, std::string_view cell) {
    if (!NeedsQuotes(cell)) {
        out += cell;
        return;
    }
    out += Quote;
    for (const char c : cell) {
        if (c == Quote) {
            out += Quote;
        }
        out += c;
    }
    out += Quote;
}

void AppendRowLine(std::string& out, const TJobList& job, std::size_t row) {
    for (int column = 0; column < TJobList::ColumnCount; ++column) {
        if (column > 0) {
            out += Comma;
        }
        AppendCellForm(out, job.Cell(column, row));
    }
}

// A quoted field starting at the opening quote at `pos`; leaves `pos` after the closing quote,
// or at the end when the closing quote never comes.
std::string TakeQuotedField(std::string_view line, std::size_t& pos) {
    std::string field;
    ++pos;
    while (pos < line.size()) {
        const std::size_t quote = line.find(Quote, pos);
        if (quote == std::string_view::npos) {
            break;
        }
        field.append(line, pos, quote - pos);
        pos = quote + 1;
        if (pos < line.size() && line[pos] == Quote) {
            field += Quote;
            ++pos;
        } else {
            return field;
        }
    }
    field.append(line.substr(pos));
    pos = line.size();
    return field;
}

void SkipBlanks(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
}

TJobRow RowFromLine(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    TJobRow cells;
    int stored = 0;
    const auto store = [&](std::string field) {
        if (stored < TJobList::ColumnCount) {
            // The grid keeps no empty cell from a line: an empty field becomes a single blank.
            cells.Cells[static_cast<std::size_t>(stored)] = field.empty() ? " " : std::move(field);
        }
        ++stored;
    };

    std::size_t pos = 0;
    SkipBlanks(line, pos);
    while (pos < line.size()) {
        if (line[pos] == Quote) {
            store(TakeQuotedField(line, pos));
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != Comma) {
                ++pos;
            }
            store(std::string(line.substr(start, pos - start)));
        }
        SkipBlanks(line, pos);
        if (pos < line.size() && line[pos] == Comma) {
            if (pos + 1 == line.size()) {
                store(std::string());
            }
            ++pos;
            SkipBlanks(line, pos);
        }
    }
    return cells;
}

// Where the path a line gives would differ from the path saved: a CR or NUL inside the path's
// field with more of the field after it joins its two parts or cuts off the rest. The field is
// taken from the line as read, CR and NUL counted as ordinary characters.
bool PathHoldsBreak(std::string_view line) {
    const auto isBreak = [](char c) { return c == '\r' || c == '\0'; };
    const auto isBlank = [&](char c) { return IsBlank(c) && !isBreak(c); };
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos]))  // a CR before the path joins nothing
        ++pos;
    const bool quoted = pos < line.size() && line[pos] == Quote;
    if (quoted)
        ++pos;
    bool broken = false;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (quoted ? c == Quote && (pos + 1 == line.size() || line[pos + 1] != Quote)
                   : isBlank(c) || c == Comma)
            break;
        if (quoted && c == Quote)
            ++pos;  // a doubled quote
        if (isBreak(c))
            broken = true;
        else if (broken)
            return true;
    }
    return false;
}

ContentError PathBreakError(std::size_t row) {
    return ContentError("The path of row " + std::to_string(row + 1) +
                        " holds a line break or NUL, which a job file cannot keep; rename the "
                        "project file");
}

// Free rows keep their empty or blank path cell, and absolute paths need no folder.
bool IsRelativePath(std::string_view cell) {
    for (const char c : cell) {
        if (!IsBlank(c)) {
            return cell.front() != '/';
        }
    }
    return false;
}

// The folder a job file's relative paths are taken from: the job file's own, made absolute.
// Asked for only when a relative path turns up, so a job of absolute paths loads even where
// the current folder has gone.
std::string JobFolder(const std::string& jobPath) {
    const std::size_t slash = jobPath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : jobPath.substr(0, slash + 1);
    return jobPath.starts_with('/') ? folder : AbsolutePath(folder, CurrentFolder());
}

// The job file's text: its bytes before the first Ctrl+Z, where reading stops. A text over
// LargestJobFile is refused as soon as the bound is passed, so that a device or pipe that never
// ends (/dev/zero, a FIFO) is not read until memory runs out.
std::string ReadJobText(const std::string& path) {
    std::size_t size = 0;
    return ReadWholeFile(path, [&](std::string_view piece) {
        const std::size_t end = std::min(piece.find(EndOfFile), piece.size());
        size += end;
        if (size > LargestJobFile)
            throw Error("The job file \"" + PrintedPath(path) + "\" is larger than 64 MB");
        return end;
    });
}

}  // namespace

std::string GetRowLine(const TJobList& job, std::size_t row) {
    std::string line;
    AppendRowLine(line, job, row);
    return line;
}

void SetRowLine(TJobList& job, std::size_t row, std::string_view line) {
    job.SetRow(row, RowFromLine(line));
}

void SaveGridToFile(const TJobList& job, const std::string& path) {
    // Such a path would read back as another file's, or not at all: nothing is written.
    for (std::size_t row = 0; row < job.RowCount(); ++row)
        if (job.Cell(TJobList::PathColumn, row).find_first_of("\r\n"s + '\0') != std::string::npos)
            throw PathBreakError(row);
    AtomicFile file(path);
    std::string line;
    for (std::size_t row = 0; row < job.RowCount(); ++row) {
        line.clear();
        AppendRowLine(line, job, row);
        line += "\r\n";
        file.Write(line);
    }
    file.Commit();
}

void LoadGridFromFile(TJobList& job, const std::string& path) {
    std::optional<std::string> folder;
    // Read whole before any row is added, so that a refused file leaves the job as it was.
    const std::string bytes = ReadJobText(path);
    const std::string_view text = bytes;
    const auto source = std::make_shared<const std::string>(path);

    // Checked before any row is added too.
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size(); ++lineNumber) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find_first_of("\r"s + '\0') != std::string_view::npos && PathHoldsBreak(line)) {
            // The file's rows are its lines.
            ContentError error = PathBreakError(lineNumber);
            error.PlaceIn(path, lineNumber + 1);
            throw error;
        }
        start = end + 1;
    }

    std::string stripped;
    std::size_t start = 0;
    lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();  // a last line without a line break
        }
        ++lineNumber;
        std::string_view line = text.substr(start, end - start);
        // A NUL ends its line, as it ends a row line; the next line is read as usual.
        line = line.substr(0, line.find('\0'));
        // CR before LF belongs to the line break; a CR anywhere else is left out of the line.
        if (line.find('\r') != std::string_view::npos) {
            stripped.clear();
            for (const char c : line) {
                if (c != '\r') {
                    stripped += c;
                }
            }
            line = stripped;
        }
        TJobRow cells = RowFromLine(line);
        std::string& projectPath = cells.Cells[0];
        if (IsRelativePath(projectPath)) {
            if (!folder) {
                folder = JobFolder(path);
            }
            projectPath = AbsolutePath(projectPath, *folder);
        }
        cells.Source = {source, lineNumber};
        job.SetRow(job.AppendRow(), std::move(cells));
        start = end + 1;
    }
}

}  // namespace zb
