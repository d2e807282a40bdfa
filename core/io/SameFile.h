#pragma once

#include <optional>
#include <string>
#include <utility>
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

// The first two of `outputs` that would be put in place as one file, so that one run's output
// would be lost under another's: the same device and inode, links followed, or for a name that
// does not exist yet the same name in the same folder. Streams ("-", "/dev/stdout", "/dev/stderr",
// character devices, FIFOs, sockets) are written into, never replaced, and are never one.
std::optional<std::pair<std::string, std::string>> OutputsOverEachOther(
    const std::vector<std::string>& outputs);

// Raises Error "The outputs "A" and "B" are one file; choose another file for one of them"
// for the first such pair, before anything is written.
void RefuseOutputsOverEachOther(const std::vector<std::string>& outputs);

}  // namespace zb
