#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CombinedProject.h"
#include "MergeLines.h"
#include "ProjectBytes.h"
#include "ZBDFunctions.h"

namespace zb::detail {

// The combine run's fast lane for one copy: turned, measured and merged straight from its
// bytes, each line turned and moved in one step, with no project text and no line rewritten
// once per quarter turn. It takes only copies that go through whole: on anything else (an
// error, a missing header, no outline) it declines, and the run redoes the copy the plain way,
// which raises the very error, with the very lines merged before it, that it always raised.
class FastInstance {
  public:
    explicit FastInstance(const ProjectBytes& bytes) : bytes_(bytes) {}

    // Takes the bytes as they are now, to be turned `turns` quarter turns, and measures the
    // turned board. False when the plain way must decide.
    bool Prepare(std::int64_t turns);
    const TBoardExtents& Extents() const { return extents_; }

    // Merges the prepared copy; false on any error, the project then being as it was before.
    bool Merge(TCombinedProject& project, std::string_view prefix, std::int64_t XOff,
               std::int64_t YOff);

  private:
    enum class TurnKind { None, OutlineCorner, PartPosition, NetPoint, Text, TextStroke };

    std::size_t RangeOf(std::size_t line) const;
    TurnKind TurnKindOf(std::size_t line, std::string_view text) const;
    const std::string& Turned(std::size_t line);
    bool MeasureBoard();
    void MergeAll(TCombinedProject& project);
    void MergeSection(TCombinedProject& project, std::size_t begin, std::size_t end);
    void MergeLine(SectionKind section, LineList* list, std::size_t line);
    void MergeText(SectionKind section, LineList& list, std::string_view text);
    bool TurnAndMove(LineList& list, std::string_view text, TurnKind kind);

    static constexpr std::size_t NoRange = static_cast<std::size_t>(-1);

    const ProjectBytes& bytes_;
    std::int64_t turns_ = 0;  // applied, 0 to 11
    // The lines at which the turn's ranges begin, the last one being the "[end]" line.
    std::size_t rangeStarts_[6] = {};
    // Lines from 1 on that begin with "[": where sections may end.
    std::vector<std::size_t> headers_;
    TBoardExtents extents_;
    std::string_view prefix_;
    std::int64_t XOff_ = 0;
    std::int64_t YOff_ = 0;
    std::string scratch_;
    // The lists that a merge replaces rather than extends, as they were before it.
    std::optional<LineList> savedOptions_;
    std::optional<LineList> savedBoard_;
};

}  // namespace zb::detail
