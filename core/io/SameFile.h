#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb {

// The first of `outputs` that names the same file as one of `inputs`: the same device and
// inode, links followed. A path that names no file yet is no input; "-" (standard output) and
// character devices (a terminal) are never one.
std::optional<std::string> OutputOverInput(const std::vector<std::string>& outputs,
                                           const std::vector<std::string>& inputs);

// Raises Error "The panel would replace its own input "PATH"; choose another file" for the first
// such output, before anything is written.
void RefuseOutputOverInput(const std::vector<std::string>& outputs,
                           const std::vector<std::string>& inputs);

}  // namespace zb
