#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ProjectLines.h"
#include "format/LineKinds.h"

namespace zb::detail {

// The lines of one copy of a project as its quarter turns leave them, each turned when it is
// asked for: in one step from its numbers where that gives the bytes of turning one quarter turn
// at a time, and one quarter turn at a time where it does not. Nothing is turned ahead: errors
// are found where the lines are used, and then the first error that turning one quarter turn at
// a time would raise is raised instead, so that the order of errors is that of turning the whole
// project first, then measuring, then merging.
class TurnedLines {
  public:
    // The lines must outlive this object.
    explicit TurnedLines(ProjectLines lines);
    // With the lines from 1 on that begin with "[", found by the caller.
    TurnedLines(ProjectLines lines, std::span<const std::size_t> headers);

    // Sets the quarter turns (none for 0 or less), as RotateProjectTurns applies a count. A header
    // that the turn walks to but that is missing raises the turn's error here.
    void Turn(std::int64_t turns);
    std::int64_t Turns() const { return turns_; }
    // The turns that TurnAtOnce takes for them: the same lines after fewer turns.
    std::int64_t AtOnceTurns() const { return atOnceTurns_; }

    // Raises the first error of turning the whole project one quarter turn at a time, if any.
    void RaiseTurnError();

    std::size_t LineCount() const { return lines_.size(); }
    // The lines as read, before any turn.
    const ProjectLines& Lines() const { return lines_; }
    // The lines from 1 on that begin with "[": where sections may end.
    std::span<const std::size_t> Headers() const { return headers_; }

    // Line i turned; valid until the next call.
    std::string_view Line(std::size_t i) {
        const LineKind* kind = TurnedKind(RangeAt(i), lines_[i]);
        return kind ? TurnedText(i, *kind) : lines_[i];
    }
    // The kind by which the turns rewrite line i; nullptr when they leave it as read.
    const LineKind* TurnedKindAt(std::size_t i) {
        return turns_ > 0 ? TurnedKind(RangeAt(i), lines_[i]) : nullptr;
    }
    // Line i, of the kind the turns rewrite it by, turned; on a failing turn the first error of
    // the whole turn is raised. Valid until the next call.
    std::string_view TurnedText(std::size_t i, const LineKind& kind);

  private:
    static constexpr std::size_t NoRange = TurnRangeCount;

    std::size_t RangeAt(std::size_t i);

    ProjectLines lines_;
    std::vector<std::size_t> headers_;
    std::int64_t turns_ = 0;
    std::int64_t atOnceTurns_ = 0;
    // The lines at which the turn's ranges begin, the last being the "[end]" line; a range
    // whose end header is missing runs to the end of the text.
    std::size_t rangeStarts_[TurnRangeCount + 1] = {};
    bool missingHeader_ = false;
    std::size_t rangeCursor_ = 0;
    std::string scratch_;
};

// Asked for every line the merge takes, so it stays where the callers can inline it.
inline std::size_t TurnedLines::RangeAt(std::size_t i) {
    if (turns_ == 0 || i < rangeStarts_[0] || i >= rangeStarts_[TurnRangeCount])
        return NoRange;
    // Lines are mostly asked for in order, so the search goes on from the last range.
    if (i < rangeStarts_[rangeCursor_])
        rangeCursor_ = 0;
    while (i >= rangeStarts_[rangeCursor_ + 1])
        ++rangeCursor_;
    return rangeCursor_;
}

}  // namespace zb::detail
