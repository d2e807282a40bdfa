#include "combine/TurnedCopy.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "base/Errors.h"
#include "format/BoardLines.h"

namespace zb::detail {

TurnedCopy::TurnedCopy(std::span<const std::string_view> lines) : lines_(lines) {
    for (std::size_t i = 1; i < lines_.size(); ++i)
        if (OpensSection(lines_[i]))
            headers_.push_back(i);
}

TurnedCopy::TurnedCopy(std::span<const std::string_view> lines,
                       std::span<const std::size_t> headers)
    : lines_(lines), headers_(headers.begin(), headers.end()) {}

void TurnedCopy::Turn(std::int64_t turns) {
    turns_ = turns > 0 ? turns : 0;
    atOnceTurns_ = AppliedTurns(turns);
    missingHeader_ = false;
    if (turns_ == 0)
        return;
    // The turn's walk: the "[board]" line from line 0 on, then each range's end header after
    // it, all compared as whole lines.
    const std::size_t count = lines_.size();
    std::size_t at = 0;
    if (count == 0 || lines_[0] != TurnStartHeader) {
        auto found = headers_.begin();
        while (found != headers_.end() && lines_[*found] != TurnStartHeader)
            ++found;
        if (found == headers_.end())
            throw ListIndexError(static_cast<long long>(count));
        at = *found;
    }
    rangeStarts_[0] = at;
    auto next = headers_.begin();
    for (std::size_t range = 0; range < TurnRangeCount; ++range) {
        while (next != headers_.end() && (*next <= at || lines_[*next] != TurnRangeEnds[range]))
            ++next;
        if (next == headers_.end()) {
            for (std::size_t rest = range + 1; rest <= TurnRangeCount; ++rest)
                rangeStarts_[rest] = count;
            missingHeader_ = true;
            // The turn raises at the end of the text, or at a line before it.
            RaiseTurnError();
            throw ListIndexError(static_cast<long long>(count));
        }
        at = *next;
        rangeStarts_[range + 1] = at;
    }
}

std::size_t TurnedCopy::RangeAt(std::size_t i) {
    if (turns_ == 0 || i < rangeStarts_[0] || i >= rangeStarts_[TurnRangeCount])
        return NoRange;
    // Lines are mostly asked for in order, so the search goes on from the last range.
    if (i < rangeStarts_[rangeCursor_])
        rangeCursor_ = 0;
    while (i >= rangeStarts_[rangeCursor_ + 1])
        ++rangeCursor_;
    return rangeCursor_;
}

namespace {

// `turns` quarter turns of a line of `range`, one at a time, each by the kind the line has then;
// `done` counts the turns that went through, so that on an error it is the failing one. Once the
// line is what it was four turns before, it repeats with period four, and whole periods are
// skipped: a line may take more than eight turns to get there (a final blank is dropped by
// each turn).
void TurnStepwise(std::string& line, std::size_t range, std::int64_t turns, std::int64_t& done) {
    constexpr std::int64_t Period = 4;
    std::string before[Period];
    for (done = 0; done < turns; ++done) {
        const LineKind* kind = TurnedKind(range, line);
        if (!kind)
            return;
        std::string& fourBefore = before[done % Period];
        if (done >= Period && fourBefore == line) {
            // The turns left come round to the line of turn done + (turns - done) % Period.
            const std::int64_t rest = (turns - done) % Period;
            line = before[(done + rest) % Period];
            done = turns;
            return;
        }
        fourBefore = line;
        TurnOnce(line, *kind);
    }
}
}  // namespace

void TurnedCopy::RaiseTurnError() {
    if (turns_ == 0)
        return;
    // Single turns raise at the first turn that fails, and within it at the first line.
    std::int64_t firstTurn = turns_;
    std::exception_ptr first;
    for (std::size_t range = 0; range < TurnRangeCount && firstTurn > 0; ++range) {
        for (std::size_t i = rangeStarts_[range]; i < rangeStarts_[range + 1]; ++i) {
            const LineKind* kind = TurnedKind(range, lines_[i]);
            AtOnce atOnce;
            if (!kind || TurnAtOnce(lines_[i], *kind, atOnceTurns_, nullptr, atOnce))
                continue;
            std::string line(lines_[i]);
            std::int64_t done = 0;
            try {
                TurnStepwise(line, range, firstTurn, done);
            } catch (const Error&) {
                firstTurn = done;
                first = std::current_exception();
            }
            if (firstTurn == 0)
                break;
        }
    }
    if (missingHeader_ && firstTurn > 0)
        throw ListIndexError(static_cast<long long>(lines_.size()));
    if (first)
        std::rethrow_exception(first);
}

std::string_view TurnedCopy::TurnedText(std::size_t i, const LineKind& kind) {
    const std::string_view line = lines_[i];
    AtOnce atOnce;
    if (TurnAtOnce(line, kind, atOnceTurns_, nullptr, atOnce)) {
        atOnce.WriteTo(scratch_, line);
        return scratch_;
    }
    scratch_.assign(line);
    try {
        std::int64_t done = 0;
        TurnStepwise(scratch_, RangeAt(i), turns_, done);
    } catch (const Error&) {
        RaiseTurnError();
        throw;
    }
    return scratch_;
}

std::string_view TurnedCopy::Line(std::size_t i) {
    const LineKind* kind = TurnedKind(RangeAt(i), lines_[i]);
    return kind ? TurnedText(i, *kind) : lines_[i];
}

TBoardExtents TurnedCopy::Measure() {
    try {
        return MeasureBoard(lines_.size(), [&](std::size_t i) { return Line(i); });
    } catch (const Error&) {
        RaiseTurnError();
        throw;
    }
}

void TurnedCopy::Merge(TCombinedProject& project, std::string_view prefix, const Offsets& offsets,
                       SectionSet sections) {
    context_ = {prefix, offsets, project.Numbers.Groups, &project.Numbers};
    std::vector<LineList*> grown = {&project.Footprints, &project.Cutouts, &project.Graphics,
                                    &project.Parts,      &project.nets,    &project.Texts,
                                    &project.Merges};
    if (project.KeepOutlines)
        grown.push_back(&project.Board);
    std::vector<LineList::Position> marks;
    for (const LineList* list : grown)
        marks.push_back(list->Mark());
    // The lists that a merge replaces rather than extends are kept whole; they are small.
    LineList savedOptions = project.Options;
    LineList savedBoard = project.KeepOutlines ? LineList() : project.Board;
    const bool hadGraphics = project.HasGraphics;
    const bool hadMerges = project.HasMerges;
    const PanelNumbers numbers = project.Numbers;
    try {
        MergeAll(project, sections);
    } catch (...) {
        for (std::size_t i = 0; i < grown.size(); ++i)
            grown[i]->Truncate(marks[i]);
        project.Options = std::move(savedOptions);
        if (!project.KeepOutlines)
            project.Board = std::move(savedBoard);
        project.HasGraphics = hadGraphics;
        project.HasMerges = hadMerges;
        project.Numbers = numbers;
        try {
            throw;
        } catch (const Error&) {
            // A line that turned and merged may still come after one that fails to turn.
            RaiseTurnError();
            throw;
        }
    }
}

// ProcessProject's cut into sections: each runs from a line that begins with "[" (or the first
// line) to the next such line, less its empty last lines; the last one is not merged.
std::vector<TurnedCopy::LineSpan> TurnedCopy::MergedLines(SectionSet sections) const {
    std::vector<LineSpan> spans;
    if (lines_.size() < 2)
        return spans;
    std::size_t start = 0;
    for (const std::size_t next : headers_) {
        std::size_t end = next;
        while (end > start && lines_[end - 1].empty())
            --end;
        const SectionKind section = SectionOf(lines_[start]);
        if (end > start && (In(section) & sections))
            spans.push_back({section, start + 1, end});
        start = next;
    }
    return spans;
}

void TurnedCopy::StartSpan(const LineSpan& span, std::string_view prefix, const Offsets& offsets,
                           std::int64_t groupShift) {
    constexpr SectionSet Taken = In(SectionKind::Footprints) | In(SectionKind::Parts) |
                                 In(SectionKind::Nets) | In(SectionKind::Texts);
    if (!(In(span.Section) & Taken))
        throw std::logic_error("MergeSpan takes footprints, parts, nets and texts only");
    context_ = {prefix, offsets, groupShift, nullptr};
}

void TurnedCopy::MergeSpan(LineList& list, const LineSpan& span, std::string_view prefix,
                           const Offsets& offsets, std::int64_t groupShift) {
    StartSpan(span, prefix, offsets, groupShift);
    for (std::size_t i = span.Begin; i < span.End; ++i)
        MergeOne(span.Section, &list, i);
}

void TurnedCopy::RecordSpan(RecordedSpan& recorded, LineList& list, const LineSpan& span,
                            std::string_view prefix, const Offsets& offsets,
                            std::int64_t groupShift) {
    StartSpan(span, prefix, offsets, groupShift);
    // The steps' memory is kept from the span recorded there before.
    recorded.Steps.clear();
    recorded.Pieces.clear();
    recorded.LeastX = recorded.MostX = recorded.LeastY = recorded.MostY = 0;
    recorded.Steps.reserve(span.End - span.Begin);
    recorded.Section = span.Section;
    recorded.Begin = span.Begin;
    recorded.End = span.End;
    recorded.Text = lines_.empty() ? nullptr : lines_.front().data();
    // Offsets past 32 bits are not kept: such a text has every line merged afresh.
    const std::string_view last = lines_.empty() ? std::string_view() : lines_.back();
    const bool keep =
        recorded.Text && static_cast<std::size_t>(last.data() - recorded.Text) + last.size() + 2 <=
                             RecordedSpan::Largest;
    for (std::size_t i = span.Begin; i < span.End; ++i) {
        LineRecipe recipe;
        const bool known = MergeInto(span.Section, list, i, recipe);
        NoteStep(recorded, i, keep && known ? &recipe : nullptr);
    }
}

void TurnedCopy::NoteStep(RecordedSpan& recorded, std::size_t i, const LineRecipe* recipe) const {
    using Step = RecordedSpan::Step;
    const std::string_view line = lines_[i];
    const auto line32 = static_cast<std::uint32_t>(i - recorded.Begin);
    const auto at = static_cast<std::uint32_t>(line.data() - recorded.Text);
    if (!recipe) {
        recorded.Steps.push_back({line32, 1, at, 0, 0, 0, RecordedSpan::Kind::Afresh});
        return;
    }
    const auto size = static_cast<std::uint32_t>(line.size());
    // An unchanged line followed by CR LF in the file is written as it stands there.
    const bool endsInCrLf =
        i + 1 < lines_.size() && lines_[i + 1].data() == line.data() + line.size() + 2 &&
        line.data()[line.size()] == '\r' && line.data()[line.size() + 1] == '\n';
    if (recipe->Count == 0 && recipe->End == line.size() && endsInCrLf) {
        if (!recorded.Steps.empty()) {
            Step& run = recorded.Steps.back();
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
    const auto piece = static_cast<std::uint32_t>(recorded.Pieces.size());
    for (std::size_t k = 0; k < recipe->Count; ++k) {
        const LineRecipe::Piece& p = recipe->Pieces[k];
        recorded.Pieces.push_back({static_cast<std::uint32_t>(p.Cut),
                                   static_cast<std::uint32_t>(p.Resume),
                                   static_cast<std::int32_t>(p.Value), p.What});
        recorded.Note(recorded.Pieces.back());
    }
    recorded.Steps.push_back({line32, 1, at, static_cast<std::uint32_t>(recipe->End), piece,
                              static_cast<std::uint8_t>(recipe->Count),
                              RecordedSpan::Kind::Recipe});
}

void TurnedCopy::ReplaySpan(const RecordedSpan& recorded, LineList& list, std::size_t from,
                            std::size_t to, std::string_view prefix, const Offsets& offsets,
                            std::int64_t groupShift) {
    StartSpan({recorded.Section, recorded.Begin, recorded.End}, prefix, offsets, groupShift);
    if (lines_.size() < recorded.End || lines_.front().data() != recorded.Text)
        throw std::logic_error("ReplaySpan takes the lines its span was recorded of");
    using Step = RecordedSpan::Step;
    const char* const text = recorded.Text;
    const bool allFit = recorded.AllFit(context_);
    auto step =
        std::lower_bound(recorded.Steps.begin(), recorded.Steps.end(), from - recorded.Begin,
                         [](const Step& s, std::size_t line) { return s.Line < line; });
    for (; step != recorded.Steps.end() && step->Line < to - recorded.Begin; ++step) {
        switch (step->What) {
            case RecordedSpan::Kind::Run:
                list.AppendWritten({text + step->First, step->Last - step->First}, step->Lines);
                break;
            case RecordedSpan::Kind::Recipe: {
                const RecordedSpan::Piece* pieces = recorded.Pieces.data() + step->Piece;
                if (allFit || RecipeFits(pieces, step->Count, context_)) {
                    char* out = list.BeginLine(RecipeRoom(step->Last, step->Count, prefix));
                    list.EndLine(WriteRecipe(out, text + step->First, pieces, step->Count,
                                             step->Last, context_));
                } else {
                    MergeAfresh(recorded.Section, list, recorded.Begin + step->Line);
                }
                break;
            }
            case RecordedSpan::Kind::Afresh:
                MergeAfresh(recorded.Section, list, recorded.Begin + step->Line);
                break;
        }
    }
}

void TurnedCopy::MergeAll(TCombinedProject& project, SectionSet sections) {
    for (const LineSpan& span : MergedLines(sections))
        MergeSection(project, span.Section, span.Begin - 1, span.End);
}

void TurnedCopy::MergeSection(TCombinedProject& project, SectionKind section, std::size_t begin,
                              std::size_t end) {
    LineList* list = nullptr;
    switch (section) {
        case SectionKind::Options:
            project.Options.Clear();
            list = &project.Options;
            break;
        case SectionKind::Board:
            if (project.KeepOutlines)
                list = &project.Board;
            else
                AddBoard(project);
            break;
        case SectionKind::Merges:
            project.HasMerges = true;
            list = &project.Merges;
            break;
        case SectionKind::Graphics:
            project.HasGraphics = true;
            list = &project.Graphics;
            break;
        case SectionKind::Footprints:
        case SectionKind::Cutouts:
        case SectionKind::Parts:
        case SectionKind::Nets:
        case SectionKind::Texts:
            list = project.ListOf(section);
            break;
        case SectionKind::End:
        case SectionKind::Dropped:
            break;
    }
    // Lines that are not merged are still turned, for the errors of the turn. A known
    // section's first line is its header, which no turn touches.
    const bool keptBoard = section == SectionKind::Board && list;
    for (std::size_t i = list || section == SectionKind::Board ? begin + 1 : begin; i < end; ++i)
        if (!keptBoard || !lines_[i].empty())
            MergeOne(section, list, i);
}

bool TurnedCopy::RecipeAt(SectionKind section, std::size_t i, LineRecipe& recipe) {
    const std::string_view line = lines_[i];
    const LineKind* turned = turns_ > 0 ? TurnedKind(RangeAt(i), line) : nullptr;
    if (!turned) {
        // A merge group counts on across the panel, which MergeLineOf does.
        const LineKind* kind = MergedKind(section, line);
        return !(kind && kind->CountsGroup) && RecipeOf(kind, line, recipe);
    }
    // Where the turn and the move rewrite the same fields, one step does both.
    static constexpr Offsets NoMove;
    AtOnce atOnce;
    if (!(MergedAs(section, *turned) || MergedKind(section, line) == turned) ||
        !TurnAtOnce(line, *turned, atOnceTurns_, &NoMove, atOnce))
        return false;
    recipe = LineRecipe::Turned(line, atOnce, *turned);
    return true;
}

void TurnedCopy::MergeOne(SectionKind section, LineList* list, std::size_t i) {
    const std::string_view line = lines_[i];
    if (!list) {
        if (const LineKind* turned = turns_ > 0 ? TurnedKind(RangeAt(i), line) : nullptr)
            TurnedText(i, *turned);
        return;
    }
    LineRecipe recipe;
    MergeInto(section, *list, i, recipe);
}

bool TurnedCopy::MergeInto(SectionKind section, LineList& list, std::size_t i, LineRecipe& recipe) {
    const bool known = RecipeAt(section, i, recipe);
    if (known && recipe.Fits(context_))
        recipe.AppendTo(list, lines_[i], context_);
    else
        MergeAfresh(section, list, i);
    return known;
}

void TurnedCopy::MergeAfresh(SectionKind section, LineList& list, std::size_t i) {
    const std::string_view line = lines_[i];
    const LineKind* turned = turns_ > 0 ? TurnedKind(RangeAt(i), line) : nullptr;
    if (!turned) {
        MergeLineOf(list, MergedKind(section, line), line, context_);
        return;
    }
    ++slow_;
    MergeLine(list, section, TurnedText(i, *turned), context_);
}

}  // namespace zb::detail
