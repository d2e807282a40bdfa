#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/LineList.h"
#include "combine/CopySpans.h"
#include "combine/RecordedSpan.h"
#include "combine/TurnedLineMerge.h"
#include "combine/TurnedLines.h"
#include "format/LineRewrite.h"

namespace zb::detail {

// Merges a span of a turned copy and records how each of its lines merged, so that further
// copies of the same lines and turns are written from the recording (SpanReplay).
class SpanRecorder {
  public:
    explicit SpanRecorder(TurnedLines& copy) : lines_(copy) {}

    // Merges a span of a section whose lines go one by one into its own list and count no
    // outlines or groups (footprints, parts, nets, texts), as the merge of the whole copy
    // merges it but without undoing anything on an error; `groupShift` is the groups of the
    // copies before. The recording is complete only when it returns.
    void Record(RecordedSpan& recorded, LineList& list, const LineSpan& span,
                std::string_view prefix, const Offsets& offsets, std::int64_t groupShift = 0);

  private:
    void NoteStep(RecordedSpan& recorded, std::size_t i, const LineRecipe* recipe) const;

    TurnedLineMerge lines_;
};

}  // namespace zb::detail
