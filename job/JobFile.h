#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "job/JobList.h"

namespace zb {

// The row line: one job row as one line of text, and back.
std::string GetRowLine(const TJobList& job, std::size_t row);
void SetRowLine(TJobList& job, std::size_t row, std::string_view line);

// The job file: every row's line, and appending the rows of a file's lines. Loading takes a
// relative project path from the job file's folder (made absolute as "Add File(s)" stores
// paths); saving writes the cells as they stand. A job file whose text is over 64 MB is refused
// whole (Error), as are files that cannot be read (InOutError).
void SaveGridToFile(const TJobList& job, const std::string& path);
void LoadGridFromFile(TJobList& job, const std::string& path);

}  // namespace zb
