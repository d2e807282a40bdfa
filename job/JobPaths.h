#pragma once

#include <string>

namespace zb {

// A relative path with the folder joined in front by one '/', an absolute path as it is.
// Nothing else is normalised, so the path that lands in the job can be predicted.
std::string AbsolutePath(const std::string& path, const std::string& folder);
std::string CurrentFolder();

}  // namespace zb
