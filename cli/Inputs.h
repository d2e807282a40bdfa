#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "job/GridFunctions.h"
#include "job/JobList.h"

namespace zb::cli {

// A job file by its name: ending in ".zbq", in any case.
bool IsJobFileName(std::string_view name);

// Appends the inputs in order: job files as "Load Job" does (their relative paths taken from
// the job file's folder), projects as "Add File(s)" does with their paths made absolute against
// the current folder.
void AppendInputs(TJobList& job, const std::vector<std::string>& inputs,
                  const NoticeCallback& notice);

}  // namespace zb::cli
