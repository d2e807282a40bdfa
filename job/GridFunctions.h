#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "job/JobFile.h"
#include "job/JobList.h"
#include "job/JobPaths.h"

namespace zb {

// How the job shows a notice (the window's ShowMessage, or standard error on the command line).
using NoticeCallback = std::function<void(const std::string& text)>;

// "Add File(s)": reads and measures each project; a project without a board outline gets the
// notice and no row. The first error stops the command; rows added before it stay.
void AddProjectFiles(TJobList& job, const std::vector<std::string>& paths,
                     const NoticeCallback& showMessage);

void DeleteGridRow(TJobList& job, std::size_t row);
bool MoveGridRowUp(TJobList& job, std::size_t row);
bool MoveGridRowDown(TJobList& job, std::size_t row);
// The rotation commands "0", "90", "180", "270": the caption goes into the rotation cell.
void SetRotation(TJobList& job, std::size_t row, std::string_view degrees);

}  // namespace zb
