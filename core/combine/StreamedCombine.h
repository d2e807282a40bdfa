#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/SideThread.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/CopyReads.h"
#include "combine/CopySpans.h"
#include "combine/PanelAdditions.h"
#include "combine/RecordedSpan.h"
#include "combine/TurnedLines.h"
#include "io/SpillFile.h"
#include "io/TextFile.h"

namespace zb {

// The combine run written out as it goes, in memory that does not grow with the panel.
//
// The file's sections run across the copies (every copy's parts before any copy's nets), so a
// copy cannot be written as it is merged. The run walks the job twice instead: the first walk
// merges the sections up to the parts, and the merges, into files without names; the second
// merges the nets and the texts. By then everything before the nets is known, so the nets,
// most of a layout's bytes, are written in place behind it and reach the disk while later
// copies are still being merged. A list spills to its file only once it outgrows a megabyte.
// Copies that follow a copy of the same project with the same turns are written from the
// recording of how that one merged (RecordedSpan): their lines are not read again, only their
// numbers.
//
// The errors are those of CombinePanel, in the same order: when anything fails, the job is
// walked once more as CombinePanel walks it, and its first error, if any, is raised instead.
class StreamedCombine {
  public:
    using Sink = std::function<void(std::string_view)>;

    // Into the file at `path`, replaced by Commit() and untouched until then; the files that
    // feed it are made in its folder.
    explicit StreamedCombine(std::string path);
    // Into a sink (standard output), all of it at Commit(); the files that feed it are made in
    // `spillFolder`.
    StreamedCombine(Sink sink, std::string spillFolder);
    ~StreamedCombine();
    StreamedCombine(const StreamedCombine&) = delete;
    StreamedCombine& operator=(const StreamedCombine&) = delete;

    // With 2, the long spans of a copy (nets, footprints, parts) are shared with a second
    // thread, made for the run, its share following how fast the two are. 1 by default: no
    // thread.
    void UseThreads(std::size_t threads) { threads_ = threads; }
    // Small projects kept from the first walk for the second with the index of their lines, up
    // to this many bytes in all; the rest are read again. 0, the default: every copy read
    // again, and only the index of its lines kept (a file read again with the same stamp and
    // bytes is not cut again). Measured on a thousand projects of 20 KB, the fresh memory of the
    // kept bytes costs more to fault in and clear than reading them again from the page cache
    // into the one warm buffer of the run (bench/README.md).
    void KeepSmallFiles(std::size_t bytes) { keepSmallFiles_ = bytes; }
    static constexpr std::size_t DefaultKeptBytes = 0;
    // The index of every project's lines costs a few bytes for 64 lines: this bounds it for a
    // job of very many projects.
    static constexpr std::size_t KeptIndexBytes = std::size_t{8} << 20;
    // Lines the panel adds after its copies' (a fab panel's), for the runs from here on. A
    // replaced board section goes only with a run that keeps no outlines.
    void AddToPanel(PanelAdditions additions) { additions_ = std::move(additions); }

    // CombinePanel with the project's KeepOutlines: the same outcome, the same errors. `progress`
    // is told of the first walk's copies, `writing` of the second's.
    WalkOutcome Run(const JobRows& rows, const CombineSettings& settings, bool keepOutlines,
                    const ProgressCallback& progress = {}, const ProgressCallback& writing = {});
    // After a run in which every copy fitted: the file is replaced, or the sink gets the bytes.
    void Commit();

  private:
    struct Seen;

    WalkOutcome Walks(const JobRows& rows, const CombineSettings& settings, bool keepOutlines,
                      const ProgressCallback& progress, const ProgressCallback& writing);
    void Spill(SectionKind kind);
    // Lays the file out once the first walk is done; gives the piece of the nets' lines when
    // they are written in place in the file, else the number of pieces.
    std::size_t StartFile();
    void MergeSpans(const PlacedInstance& instance, detail::SectionSet sections,
                    std::int64_t groupShift);
    const detail::RecordedSpan* RecordedOf(std::size_t k, const detail::LineSpan& span) const;
    void FinishBeside();
    void AbandonBeside() noexcept;
    void WritePieces(std::size_t from, std::size_t to);

    std::string path_;  // empty: into the sink
    std::optional<AtomicFile> file_;
    Sink sink_;
    std::string spillFolder_;
    TCombinedProject project_;
    static constexpr std::size_t ListCount = static_cast<std::size_t>(SectionKind::End);
    std::array<std::unique_ptr<TemporaryFile>, ListCount> spills_;
    std::vector<LayoutPiece> layout_;
    std::size_t written_ = 0;  // pieces of the layout written so far
    std::size_t copies_ = 0;   // merged by the first walk
    bool ran_ = false;
    std::size_t threads_ = 1;
    std::size_t keepSmallFiles_ = DefaultKeptBytes;
    PanelAdditions additions_;
    detail::CopyReads reads_;  // kept from the first walk to the second
    // The later part of a copy's span, merged on the second thread.
    struct Beside {
        std::optional<detail::TurnedLines> Copy;
        std::string Prefix;
        zb::Offsets Offsets;
        std::int64_t GroupShift = 0;
        detail::LineSpan Span;
        const detail::RecordedSpan* Recorded = nullptr;  // replayed when there is one
        LineList Lines;
        LineList* Into = nullptr;  // the list it goes to; none while nothing is under way
    } beside_;
    int sideShare_ = 50;  // of a span, in hundredths
    // How the spans of the copies of one project with one turn merged, for the next copy of
    // the same: recorded by the first, replayed by the others. A deque keeps each in place
    // while the second thread replays it; its entries are kept from one project to the next,
    // so that recording again reuses their memory.
    struct Recordings {
        std::uint64_t Cuts = 0;  // of bytes_
        std::int64_t Turns = -1;
        std::deque<detail::RecordedSpan> Spans;
        std::size_t Used = 0;  // entries of Spans that hold this project's recordings

        void Forget() {
            Turns = -1;
            Used = 0;
        }
    } recordings_;
    // Last, so that it is gone, its task finished, before what the task uses.
    std::unique_ptr<SideThread> side_;
};

}  // namespace zb
