/*
 * Index-tested reading and replacing of a project's lines; an index outside 0 to Count() - 1
 * raises ListIndexError.
 */
#include "format/ProjectText.h"

#include <utility>

#include "base/Errors.h"

namespace zb {

const std::string& TProjectText::Get(long long index) const {
    // The error carries the index asked for, and no line is read.
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    return lines_[static_cast<std::size_t>(index)];
}

void TProjectText::Put(long long index, std::string line) {
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    lines_[static_cast<std::size_t>(index)] = std::move(line);
}

}  // namespace zb
