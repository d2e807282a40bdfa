#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "GridFunctions.h"
#include "JobList.h"

namespace zb::cli {

// A job file by its name: ending in ".zbq", in any case.
bool IsJobFileName(std::string_view name);

// The folder joined in front of a relative path; nothing else is normalised, so scripts can
// predict the path that lands in the job.
std::string AbsolutePath(const std::string& path, const std::string& folder);

// Appends the inputs in order: job files as "Load Job" does, projects as "Add File(s)" does with
// their paths made absolute against the current folder.
void AppendInputs(TJobList& job, const std::vector<std::string>& inputs,
                  const NoticeCallback& notice);

}  // namespace zb::cli
