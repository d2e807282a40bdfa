#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "base/ProjectLines.h"
namespace zb {

// A project is used only whole: a file cut short, or one whose sections stand out of order,
// would otherwise give a panel that silently lacks what comes after the fault. The sections
// that a quarter turn walks through ("[board]" to "[end]", as whole lines) must stand in their
// order, whatever the copy's turns. `headers` are the lines from 1 on that begin with "[".
// Raises ContentError: at the line of a header out of order, else for the file as a whole.
void CheckSectionOrder(ProjectLines lines, std::span<const std::size_t> headers);

// Raises ContentError at the line of the first NUL byte, which no project holds: `text` is the
// file's bytes up to that NUL, `size` its whole size.
void CheckNoNul(std::string_view text, std::size_t size, std::size_t lineCount);

}  // namespace zb
