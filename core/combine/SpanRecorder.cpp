/*
 * Merges a span of a turned copy line by line through a TurnedLineMerge and records a step for
 * each line into a RecordedSpan, so that SpanReplay can write the same lines of a later copy
 * without reading them again. Record resets the recording, checks whether the text's offsets fit
 * in 32 bits, then calls NoteStep once per merged line. NoteStep puts each line into one of four
 * kinds: an unchanged line ending in CR LF, a blank line, a recipe with its pieces, or a line to
 * be merged afresh. Neighbouring runs and blanks fold into a single step.
 */
#include "combine/SpanRecorder.h"

#include <span>

#include "base/Errors.h"

namespace zb::detail {

void SpanRecorder::Record(RecordedSpan& recorded, LineList& list, const LineSpan& span,
                          std::string_view prefix, const Offsets& offsets,
                          std::int64_t groupShift) {
    lines_.StartSpan(span.Section, prefix, offsets, groupShift);
    const ProjectLines& lines = lines_.Copy().Lines();
    // The steps' memory is kept from the span recorded there before.
    recorded.Steps.clear();
    recorded.Pieces.clear();
    recorded.LeastX = recorded.MostX = recorded.LeastY = recorded.MostY = 0;
    recorded.Steps.reserve(span.End - span.Begin);
    recorded.Section = span.Section;
    recorded.Begin = span.Begin;
    recorded.End = span.End;
    // Every step's offsets are counted from this pointer, so a replay needs a copy over the very
    // same text buffer.
    recorded.Text = lines.empty() ? nullptr : lines.front().data();
    // Offsets past 32 bits are not kept: such a text has every line merged afresh.
    const std::string_view last = lines.empty() ? std::string_view() : lines.back();
    // The last line's end plus two bytes for a CR LF must stay within Largest; when it does not,
    // every step is recorded as Afresh.
    const bool keep =
        recorded.Text && static_cast<std::size_t>(last.data() - recorded.Text) + last.size() + 2 <=
                             RecordedSpan::Largest;
    std::size_t i = span.Begin;
    try {
        for (; i < span.End; ++i) {
            LineRecipe recipe;
            const bool known = lines_.MergeInto(span.Section, list, i, recipe);
            // A recipe is handed over only when MergeInto knew the line and the offsets fit.
            NoteStep(recorded, i, keep && known ? &recipe : nullptr);
        }
    } catch (Error& error) {
        // The lines before `i` are already merged and noted, so the recording stays incomplete.
        error.PlaceAtIndex(i);
        throw;
    }
}

void SpanRecorder::NoteStep(RecordedSpan& recorded, std::size_t i, const LineRecipe* recipe) const {
    using Step = RecordedSpan::Step;
    const ProjectLines& lines = lines_.Copy().Lines();
    const std::string_view line = lines[i];
    const auto line32 = static_cast<std::uint32_t>(i - recorded.Begin);
    const auto at = static_cast<std::uint32_t>(line.data() - recorded.Text);
    if (!recipe) {
        recorded.Steps.push_back({line32, 1, at, 0, 0, 0, RecordedSpan::Kind::Afresh});
        return;
    }
    const auto size = static_cast<std::uint32_t>(line.size());
    // An unchanged line followed by CR LF in the file is written as it stands there.
    const bool endsInCrLf =
        i + 1 < lines.size() && lines[i + 1].data() == line.data() + line.size() + 2 &&
        line.data()[line.size()] == '\r' && line.data()[line.size() + 1] == '\n';
    // A Run step keeps the byte range First to Last of the file, CR LF included, so that a replay
    // copies those bytes as they are.
    if (recipe->Count == 0 && recipe->End == line.size() && endsInCrLf) {
        if (!recorded.Steps.empty()) {
            Step& run = recorded.Steps.back();
            // A run grows only when it ends where this line begins: a run with First 100 and Last
            // 120, given a line at 120 of size 8, becomes Last 130 with 2 lines, as long as its
            // length stays within LongestRun.
            if (run.What == RecordedSpan::Kind::Run && run.Last == at &&
                run.Last - run.First + size + 2 <= RecordedSpan::LongestRun) {
                ++run.Lines;
                run.Last = at + size + 2;
                return;
            }
        }
        recorded.Steps.push_back({line32, 1, at, at + size + 2, 0, 0, RecordedSpan::Kind::Run});
        return;
    }
    if (recipe->Count == 0 && line.empty()) {
        if (!recorded.Steps.empty()) {
            Step& run = recorded.Steps.back();
            // Blank steps fold together only for lines that follow each other in the span.
            if (run.What == RecordedSpan::Kind::Blank && run.Line + run.Lines == line32) {
                ++run.Lines;
                return;
            }
        }
        recorded.Steps.push_back({line32, 1, at, at, 0, 0, RecordedSpan::Kind::Blank});
        return;
    }
    // The index of this line's first piece; its Count pieces follow it in Pieces.
    const auto piece = static_cast<std::uint32_t>(recorded.Pieces.size());
    for (std::size_t k = 0; k < recipe->Count; ++k) {
        const LineRecipe::Piece& p = recipe->Pieces[k];
        recorded.Pieces.push_back({static_cast<std::uint32_t>(p.Cut),
                                   static_cast<std::uint32_t>(p.Resume),
                                   static_cast<std::int32_t>(p.Value), p.What});
        recorded.Note(recorded.Pieces.back());
    }
    // A Recipe step keeps the recipe's End in Last, the end of the line that the recipe uses.
    recorded.Steps.push_back({line32, 1, at, static_cast<std::uint32_t>(recipe->End), piece,
                              static_cast<std::uint8_t>(recipe->Count),
                              RecordedSpan::Kind::Recipe});
}

}  // namespace zb::detail
