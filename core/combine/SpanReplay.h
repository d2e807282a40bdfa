#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/LineList.h"
#include "combine/RecordedSpan.h"
#include "combine/TurnedLineMerge.h"
#include "combine/TurnedLines.h"
#include "format/LineRewrite.h"

namespace zb::detail {

// Writes a copy's span from the recording of how an earlier copy of the same lines merged
// (SpanRecorder): only the copy's prefix, offsets and group shift are new, so its lines are
// not read again.
class SpanReplay {
  public:
    // For a copy of the very lines that the span was recorded of, with the same turns.
    explicit SpanReplay(TurnedLines& copy) : lines_(copy) {}

    // Merges, as SpanRecorder::Record would, the recorded steps that begin from line `from` up
    // to `to`; a span cut anywhere is replayed whole by replaying its parts, each by its own
    // copy of the lines.
    void Replay(const RecordedSpan& recorded, LineList& list, std::size_t from, std::size_t to,
                std::string_view prefix, const Offsets& offsets, std::int64_t groupShift = 0);

  private:
    TurnedLineMerge lines_;
};

}  // namespace zb::detail
