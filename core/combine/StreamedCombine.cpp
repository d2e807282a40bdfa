#include "combine/StreamedCombine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/Errors.h"
#include "combine/CopyMerge.h"
#include "combine/SpanRecorder.h"
#include "combine/SpanReplay.h"
#include "combine/TurnedLineMerge.h"

namespace zb {

namespace {

using detail::SectionSet;

// The first walk's sections: those merged whole by the copy, and the two large ones, merged span
// by span (and so may be shared with the second thread).
// The sections that are not merged (an "[end]" line followed by more, an unknown header) are
// still turned, for the turn's errors.
constexpr SectionSet FirstWalkWhole = In(SectionKind::Options) | In(SectionKind::Board) |
                                      In(SectionKind::Cutouts) | In(SectionKind::Graphics) |
                                      In(SectionKind::Merges) | In(SectionKind::End) |
                                      In(SectionKind::Dropped);
constexpr SectionSet FirstWalkSpans = In(SectionKind::Footprints) | In(SectionKind::Parts);
// Nothing the second walk merges counts outlines or merge groups, which the first walk does; its
// lines that name a group take each copy's shift as the first walk found it.
constexpr SectionSet SecondWalk = In(SectionKind::Nets) | In(SectionKind::Texts);
static_assert(((FirstWalkWhole | FirstWalkSpans) & SecondWalk) == 0);
static_assert((FirstWalkWhole | FirstWalkSpans | SecondWalk) ==
              In(SectionKind::Dropped) * 2 - 1);  // every section, Dropped the last

// A span shorter than this is not worth a hand-over to the second thread.
constexpr std::size_t SplitLines = 2048;
// The second thread's share of a span, in hundredths: it follows how fast the two threads are
// (the second core may be busy with something else), within these bounds.
constexpr int LeastShare = 10;
constexpr int MostShare = 90;
constexpr int ShareStep = 2;

// The list whose lines are written in place in the target.
constexpr SectionKind InPlaceList = SectionKind::Nets;

ProjectError ChangedError(const std::string& path) {
    return ProjectError("The project \"" + PrintedPath(path) +
                        "\" changed while the panel was written");
}

// The combine in memory, copy by copy, without keeping the lines: raises its first error.
void RaiseFirstError(const JobRows& rows, const CombineSettings& settings, bool keepOutlines) {
    TCombinedProject scratch;
    scratch.KeepOutlines = keepOutlines;
    WalkMerging(rows, settings, [&](const PlacedInstance& instance) {
        MergeInstance(scratch, instance);
        const PanelNumbers numbers = scratch.Numbers;
        scratch.Clear();
        scratch.Numbers = numbers;
    });
}

}  // namespace

// What the first walk saw of a copy, for the second to make sure that it reads the same.
struct StreamedCombine::Seen {
    std::size_t Row = 0;
    std::string Prefix;
    std::int64_t Turns = 0;
    std::int64_t XOff = 0;
    std::int64_t YOff = 0;
    FileStamp Stamp;
    std::uint64_t Checksum = 0;

    // The copy as the walk read it into `bytes`.
    static Seen Of(const PlacedInstance& instance, const ProjectBytes& bytes) {
        return {instance.Row,      instance.Prefix, instance.Turns,  instance.Offset.X,
                instance.Offset.Y, bytes.Stamp(),   bytes.Checksum()};
    }
    bool operator==(const Seen&) const = default;
};

StreamedCombine::StreamedCombine(std::string path)
    : path_(std::move(path)), spillFolder_(AtomicFile::SpillFolderFor(path_)) {}

StreamedCombine::StreamedCombine(Sink sink, std::string spillFolder)
    : sink_(std::move(sink)), spillFolder_(std::move(spillFolder)) {}

StreamedCombine::~StreamedCombine() = default;

// The list's file is made when the list first outgrows its memory.
void StreamedCombine::Spill(SectionKind kind) {
    project_.ListOf(kind)->SpillTo([this, kind](std::string_view bytes, std::uint64_t offset) {
        auto& spill = spills_[static_cast<std::size_t>(kind)];
        if (!spill)
            spill = std::make_unique<TemporaryFile>(spillFolder_);
        WriteAt(spill->Descriptor(), bytes, offset);
    });
}

WalkOutcome StreamedCombine::Run(const JobRows& rows, const CombineSettings& settings,
                                 bool keepOutlines, const ProgressCallback& progress,
                                 const ProgressCallback& writing) {
    ran_ = false;
    copies_ = 0;
    std::exception_ptr failure;
    WalkOutcome outcome;
    try {
        reads_.Bytes.KeepSmallFiles(keepSmallFiles_);
        reads_.Bytes.KeepLineIndexes(KeptIndexBytes);
        outcome = Walks(rows, settings, keepOutlines, progress, writing);
        reads_.Bytes.KeepSmallFiles(0);
        reads_.Bytes.KeepLineIndexes(0);
        if (outcome.AllFit()) {
            ran_ = true;
            return outcome;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    AbandonBeside();
    reads_.Bytes.KeepSmallFiles(0);
    reads_.Bytes.KeepLineIndexes(0);
    // The disk space of the run is given back before anything else.
    file_.reset();
    spills_ = {};
    project_ = TCombinedProject();
    recordings_ = Recordings();
    if (failure || copies_ > 0)
        RaiseFirstError(rows, settings, keepOutlines);
    if (failure)
        std::rethrow_exception(failure);
    return outcome;
}

WalkOutcome StreamedCombine::Walks(const JobRows& rows, const CombineSettings& settings,
                                   bool keepOutlines, const ProgressCallback& progress,
                                   const ProgressCallback& writing) {
    project_ = TCombinedProject();
    project_.KeepOutlines = keepOutlines;
    spills_ = {};
    file_.reset();
    layout_.clear();
    written_ = 0;
    recordings_.Forget();
    for (const SectionKind kind :
         {SectionKind::Footprints, SectionKind::Cutouts, SectionKind::Graphics, SectionKind::Parts,
          SectionKind::Texts, SectionKind::Merges})
        Spill(kind);
    // Without outlines the board is two lines.
    if (keepOutlines)
        Spill(SectionKind::Board);
    if (threads_ > 1 && !side_)
        side_ = std::make_unique<SideThread>();

    std::vector<Seen> seen;
    std::vector<std::int64_t> groupShifts;
    const WalkOutcome outcome = WalkMerging(
        rows, settings,
        [&](const PlacedInstance& instance) {
            if (!reads_.Bytes.Steady())
                throw ChangedError(rows.Cell(JobRows::PathColumn, instance.Row));
            const std::int64_t groupsBefore = project_.Numbers.Groups;
            detail::CopyMerge(*instance.Copy)
                .Merge(project_, instance.Prefix, {instance.Offset.X, instance.Offset.Y},
                       FirstWalkWhole);
            MergeSpans(instance, FirstWalkSpans, groupsBefore);
            seen.push_back(Seen::Of(instance, reads_.Bytes));
            groupShifts.push_back(groupsBefore);
            ++copies_;
        },
        progress, &reads_);
    FinishBeside();
    if (!outcome.AllFit())
        return outcome;
    AddPanelLines(project_, additions_, static_cast<SectionSet>(~SecondWalk));

    const std::size_t inPlace = StartFile();

    // The second walk merges other sections: the first one's recordings are of no more use.
    recordings_.Forget();
    std::size_t next = 0;
    const WalkOutcome second = WalkMerging(
        rows, settings,
        [&](const PlacedInstance& instance) {
            if (next >= seen.size() || !reads_.Bytes.Steady() ||
                !(seen[next] == Seen::Of(instance, reads_.Bytes)))
                throw ChangedError(rows.Cell(JobRows::PathColumn, instance.Row));
            MergeSpans(instance, SecondWalk, groupShifts[next]);
            ++next;
        },
        writing, &reads_);
    FinishBeside();
    if (!second.AllFit() || next != seen.size()) {
        // Fewer copies this time: the first one missing.
        throw ChangedError(next < seen.size() ? rows.Cell(JobRows::PathColumn, seen[next].Row)
                                              : std::string());
    }
    AddPanelLines(project_, additions_, SecondWalk);

    if (inPlace < layout_.size()) {
        project_.nets.Flush();
        file_->Skip(project_.nets.Bytes());
        WritePieces(inPlace + 1, layout_.size());
    }
    return outcome;
}

std::size_t StreamedCombine::StartFile() {
    layout_ = FileLayout(project_);
    std::size_t inPlace = layout_.size();
    if (!path_.empty()) {
        file_.emplace(path_);
        if (file_->Seekable()) {
            // Everything before the nets' lines is known: it goes out now, the nets behind it.
            inPlace = 0;
            while (layout_[inPlace].Section != InPlaceList || !layout_[inPlace].Lines)
                ++inPlace;
            WritePieces(0, inPlace);
            project_.nets.SpillTo(file_->InPlace());
        }
    }
    if (inPlace == layout_.size())
        Spill(InPlaceList);
    return inPlace;
}

void StreamedCombine::MergeSpans(const PlacedInstance& instance, SectionSet sections,
                                 std::int64_t groupShift) {
    // The former copy's part on the second thread comes before anything of this one.
    FinishBeside();
    detail::TurnedLines& copy = *instance.Copy;
    // The first copy of its kind merges without a recording: in a job of many projects each
    // placed once, a recording would cost more than its merge and never be replayed. The
    // second records, the others replay.
    const bool firstOfItsKind =
        recordings_.Cuts != reads_.Bytes.Cuts() || recordings_.Turns != copy.Turns();
    if (firstOfItsKind) {
        recordings_.Used = 0;
        recordings_.Cuts = reads_.Bytes.Cuts();
        recordings_.Turns = copy.Turns();
    }
    const Offsets offsets{instance.Offset.X, instance.Offset.Y};
    const std::vector<detail::LineSpan> spans = detail::MergedLines(copy, sections);
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const detail::LineSpan& span = spans[k];
        LineList& list = *project_.ListOf(span.Section);
        if (beside_.Into == &list)
            FinishBeside();
        const detail::RecordedSpan* recorded = RecordedOf(k, span);
        if (!recorded && firstOfItsKind) {
            detail::TurnedLineMerge merge(copy);
            merge.StartSpan(span.Section, instance.Prefix, offsets, groupShift);
            for (std::size_t i = span.Begin; i < span.End; ++i)
                merge.MergeOne(span.Section, &list, i);
            continue;
        }
        if (!recorded) {
            // The second copy of its kind: merged here whole, and how it merged recorded.
            if (recordings_.Used == recordings_.Spans.size())
                recordings_.Spans.emplace_back();
            detail::RecordedSpan& fresh = recordings_.Spans[recordings_.Used];
            detail::SpanRecorder(copy).Record(fresh, list, span, instance.Prefix, offsets,
                                              groupShift);
            ++recordings_.Used;
            continue;
        }
        const std::size_t lines = span.End - span.Begin;
        if (!side_ || beside_.Into || lines < SplitLines) {
            detail::SpanReplay(copy).Replay(*recorded, list, span.Begin, span.End, instance.Prefix,
                                            offsets, groupShift);
            continue;
        }
        // The second thread takes the later part: it goes on with it while this thread reads
        // the next copy.
        const std::size_t cut =
            span.Begin + lines * static_cast<std::size_t>(100 - sideShare_) / 100;
        beside_.Span = span;
        beside_.Span.Begin = cut;
        beside_.Recorded = recorded;
        beside_.Copy.emplace(copy);
        beside_.Prefix = instance.Prefix;
        beside_.Offsets = offsets;
        beside_.GroupShift = groupShift;
        beside_.Lines.Reset();
        beside_.Into = &list;
        side_->Start([this] {
            detail::SpanReplay(*beside_.Copy)
                .Replay(*beside_.Recorded, beside_.Lines, beside_.Span.Begin, beside_.Span.End,
                        beside_.Prefix, beside_.Offsets, beside_.GroupShift);
        });
        detail::SpanReplay(copy).Replay(*recorded, list, span.Begin, cut, instance.Prefix, offsets,
                                        groupShift);
    }
}

// The recordings are of the lines at hand: they are forgotten when the lines are cut anew. The
// same lines and turns give the same spans in the same order, so the k-th recording is of the
// k-th span; looking it up by place keeps a project of many sections linear.
const detail::RecordedSpan* StreamedCombine::RecordedOf(std::size_t k,
                                                        const detail::LineSpan& span) const {
    if (k >= recordings_.Used)
        return nullptr;
    const detail::RecordedSpan& recorded = recordings_.Spans[k];
    if (recorded.Section != span.Section || recorded.Begin != span.Begin ||
        recorded.End != span.End)
        return nullptr;
    return &recorded;
}

void StreamedCombine::FinishBeside() {
    if (!beside_.Into)
        return;
    LineList& into = *std::exchange(beside_.Into, nullptr);
    // A thread that waits for the other had the smaller share.
    if (side_->Wait())
        sideShare_ = std::max(LeastShare, sideShare_ - ShareStep);
    else
        sideShare_ = std::min(MostShare, sideShare_ + ShareStep);
    into.Append(beside_.Lines);
}

void StreamedCombine::AbandonBeside() noexcept {
    if (!std::exchange(beside_.Into, nullptr))
        return;
    try {
        side_->Wait();
    } catch (...) {
        // The run fails already; its own error is the one to report.
    }
}

void StreamedCombine::WritePieces(std::size_t from, std::size_t to) {
    const Sink write =
        file_ ? Sink([this](std::string_view bytes) { file_->Write(bytes); }) : sink_;
    for (std::size_t i = from; i < to; ++i) {
        const LayoutPiece& piece = layout_[i];
        if (!piece.Lines) {
            write(piece.Text);
            continue;
        }
        LineList& list = *project_.ListOf(piece.Section);
        const TemporaryFile* spill = spills_[static_cast<std::size_t>(piece.Section)].get();
        if (!spill) {
            list.ForEachChunk(write);
            continue;
        }
        list.Flush();
        if (file_)
            file_->CopyFrom(spill->Descriptor(), 0, list.Bytes());
        else
            ReadRange(spill->Descriptor(), 0, list.Bytes(), write);
    }
    written_ = to;
}

void StreamedCombine::Commit() {
    if (!ran_)
        throw InOutError(InOutError::AccessDenied);
    // Every list is on disk before the first byte goes out: a disk that fills then leaves a
    // sink without a cut-off panel.
    for (std::size_t i = written_; i < layout_.size(); ++i)
        if (layout_[i].Lines && spills_[static_cast<std::size_t>(layout_[i].Section)])
            project_.ListOf(layout_[i].Section)->Flush();
    WritePieces(written_, layout_.size());
    if (file_)
        file_->Commit();
    spills_ = {};
}

}  // namespace zb
