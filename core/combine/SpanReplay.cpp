/*
 * Writes part of a recorded span for another copy of the same lines, from the steps that
 * SpanRecorder noted. Replay finds the first step at or after `from` and goes on up to `to`. Runs
 * are copied as bytes, blanks are written empty, and recipes are rewritten with the new context.
 * Recipes whose values do not fit, and lines recorded as Afresh, are merged afresh from the copy.
 */
#include "combine/SpanReplay.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace zb::detail {

void SpanReplay::Replay(const RecordedSpan& recorded, LineList& list, std::size_t from,
                        std::size_t to, std::string_view prefix, const Offsets& offsets,
                        std::int64_t groupShift) {
    lines_.StartSpan(recorded.Section, prefix, offsets, groupShift);
    const ProjectLines& lines = lines_.Copy().Lines();
    // Steps hold offsets from recorded.Text, so the copy must lie over the same buffer the
    // recording was taken from.
    if (lines.size() < recorded.End || lines.front().data() != recorded.Text)
        throw std::logic_error("A replay takes the lines its span was recorded of");
    using Step = RecordedSpan::Step;
    const char* const text = recorded.Text;
    const MergeContext context = lines_.Context();
    // When every recorded value fits the new context, no recipe has to be checked on its own.
    const bool allFit = recorded.AllFit(context);
    // The search goes by a step's first line, so a run that begins before `from` is left to the
    // part replayed before it.
    auto step =
        std::lower_bound(recorded.Steps.begin(), recorded.Steps.end(), from - recorded.Begin,
                         [](const Step& s, std::size_t line) { return s.Line < line; });
    // A step that begins before `to` is written whole, even a run that reaches past `to`.
    for (; step != recorded.Steps.end() && step->Line < to - recorded.Begin; ++step) {
        switch (step->What) {
            case RecordedSpan::Kind::Run:
                list.AppendWritten({text + step->First, step->Last - step->First}, step->Lines);
                break;
            case RecordedSpan::Kind::Recipe: {
                const RecordedSpan::Piece* pieces = recorded.Pieces.data() + step->Piece;
                if (allFit || RecipeFits(pieces, step->Count, context)) {
                    char* out = list.BeginLine(RecipeRoom(step->Last, step->Count, prefix));
                    list.EndLine(WriteRecipe(out, text + step->First, pieces, step->Count,
                                             step->Last, context));
                } else {
                    // A value that does not fit the new prefix or offsets sends the line through
                    // the full merge.
                    lines_.MergeAfresh(recorded.Section, list, recorded.Begin + step->Line);
                }
                break;
            }
            case RecordedSpan::Kind::Blank:
                for (std::uint32_t k = 0; k < step->Lines; ++k)
                    list.EndLine(list.BeginLine(0));
                break;
            case RecordedSpan::Kind::Afresh:
                lines_.MergeAfresh(recorded.Section, list, recorded.Begin + step->Line);
                break;
        }
    }
}

}  // namespace zb::detail
