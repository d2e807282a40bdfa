#pragma once

#include <string>

namespace zb {

// The file name of a path without its folder, as a board's label shows it.
std::string FileNameOf(const std::string& path);

}  // namespace zb
