#include "combine/JobCopies.h"

#include "base/Errors.h"
#include "format/BoardLines.h"

namespace zb::detail {

TBoardExtents MeasureOutline(TurnedLines& copy, const std::string& path) {
    TBoardExtents extents;
    try {
        extents = MeasureBoard(copy.LineCount(), [&](std::size_t i) { return copy.Line(i); });
    } catch (const Error&) {
        copy.RaiseTurnError();
        throw;
    }
    if (!extents.HasOutline()) {
        copy.RaiseTurnError();
        throw ProjectError("File: " + path + " does not have a board outline");
    }
    return extents;
}

}  // namespace zb::detail
