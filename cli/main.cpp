// zbcombine: the combine run of the window, for scripts and build pipelines.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "cli/Inputs.h"
#include "cli/Options.h"
#include "cli/Plan.h"
#include "cli/Progress.h"
#include "cli/Usage.h"
#include "combine/CombineJob.h"
#include "combine/JobInputs.h"
#include "combine/PanelPlan.h"
#include "combine/StreamedCombine.h"
#include "drawing/BoardDrawing.h"
#include "io/SameFile.h"
#include "io/TextFile.h"
#include "io/WriteAll.h"
#include "job/GridFunctions.h"
#include "job/JobList.h"
#include "panel/PanelRun.h"
#include "panel/fab/FabPanel.h"
#include "picture/PanelSvg.h"

namespace {

using namespace zb;
using namespace zb::cli;

constexpr int ExitDone = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;
constexpr int ExitTooTall = 3;
constexpr int ExitDoesNotFit = 4;

constexpr const char* TooTallMessage =
    "Your maximum height is too small to accomodate one or more of your boards.  Process "
    "terminated";

void PrintDiagnostic(const std::string& text) {
    std::fprintf(stderr, "zbcombine: %s\n", text.c_str());
}

// The settings of the run: under --fab the packer's border and gaps are the frame's.
CombineSettings RunSettings(const Options& options) {
    return zb::RunSettings(options.Settings, options.Fab);
}

// The plan, and with --fab the fab panel around it, as the window makes them.
PreparedPanel Prepare(const TJobList& job, const Options& options) {
    Progress progress("planning", CountCopies(job).Copies);
    // The boards' drawings only for a picture that shows their layers, or for a fab panel.
    return PreparePanel(job, RunSettings(options), options.Fab,
                        options.Layers ? BoardDrawer(DrawShared) : BoardDrawer(),
                        FabWording::CommandLine, [&](std::size_t index) { progress.Step(index); });
}

// Every file the run writes.
std::vector<std::string> OutputsOf(const Options& options) {
    std::vector<std::string> outputs;
    for (const std::optional<std::string>* output :
         {&options.Output, &options.SaveJob, &options.Svg})
        if (*output)
            outputs.push_back(**output);
    return outputs;
}

// Every project and job file the run reads.
std::vector<std::string> InputsOf(const TJobList& job, const Options& options) {
    std::vector<std::string> inputs;
    for (const std::string& input : options.Inputs)
        if (IsJobFileName(input))
            inputs.push_back(input);
    for (std::string& project : ProjectPathsOf(job))
        inputs.push_back(std::move(project));
    return inputs;
}

void PrintPlan(const PanelPlan& plan, const Options& options, const FabPanel* fab = nullptr) {
    // Standard output may carry a file itself ("-o -", "--svg -", ...).
    const std::vector<std::string> outputs = OutputsOf(options);
    const bool taken = std::find_if(outputs.begin(), outputs.end(), [](const std::string& path) {
                           return path == "-" || path == "/dev/stdout";
                       }) != outputs.end();
    std::FILE* stream = taken ? stderr : stdout;
    WritePlan(plan, fab, [&](std::string_view piece) {
        if (std::fwrite(piece.data(), 1, piece.size(), stream) != piece.size())
            throw InOutError::FromErrno(errno, InOutError::Operation::Writing);
    });
    if (std::fflush(stream) != 0)
        throw InOutError::FromErrno(errno, InOutError::Operation::Writing);
}

void WritePictures(const PanelPlan& plan, const Options& options, const FabPanel* fab = nullptr) {
    if (options.Plan)
        PrintPlan(plan, options, fab);
    if (options.Svg) {
        AtomicFile file(*options.Svg);
        WritePanelSvg(plan, fab, options.Layers ? &*options.Layers : nullptr,
                      [&](std::string_view piece) { file.Write(piece); });
        file.Commit();
    }
}

// The plan table and the picture, from one placement walk. Returns false when the first board
// is too tall; nothing is then written.
bool Preview(const TJobList& job, const Options& options) {
    const PanelPlan plan = Prepare(job, options).Plan;
    if (!plan.Completed)
        return false;
    WritePictures(plan, options);
    return true;
}

// The combined project on its way to OUT: written as it is merged, replaced or sent on only by
// Commit().
std::unique_ptr<StreamedCombine> OutputOf(const Options& options) {
    if (*options.Output != "-")
        return std::make_unique<StreamedCombine>(*options.Output);
    return std::make_unique<StreamedCombine>(
        [](std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }, TemporaryFolder());
}

// One thread unless asked: copies after the first of a project are written from how the first
// one merged, which is mostly copying, and a second thread then costs about what it gives
// (bench/README.md).
std::size_t ThreadsOf(const Options& options) {
    return options.Threads ? static_cast<std::size_t>(*options.Threads) : 1;
}

// What the copies' options make of the panel, for its user to know before ordering it. A fab
// panel's options repeat nothing.
void PrintOptionNotices(const PanelOptionsReport& report, const Options& options) {
    if (report.CopperLayersDiffer())
        PrintDiagnostic("the panel has " + std::to_string(report.MostCopperLayers) +
                        " copper layers, the most of its boards");
    if (report.Repeats() && !options.Fab)
        PrintDiagnostic("the panel's options repeat it " + std::to_string(report.RepeatX) + " x " +
                        std::to_string(report.RepeatY) + " times at export (from " +
                        PrintedPath(report.RepeatFrom) + ")");
}

WalkOutcome CombineInto(StreamedCombine& output, const TJobList& job, const Options& options) {
    output.UseThreads(ThreadsOf(options));
    // The run reads every file twice: it merges the sections up to the parts, then writes the
    // nets.
    Progress progress("combining", CountCopies(job).Copies);
    return output.Run(
        job, RunSettings(options), options.Outlines,
        [&](std::size_t index) { progress.Step(index); },
        [&](std::size_t index) {
            if (index == 0)
                progress.Rename("writing");
            progress.Step(index);
        });
}

// Returns false when the first board is too tall; OUT is then not touched.
bool Combine(const TJobList& job, const Options& options) {
    const auto output = OutputOf(options);
    const WalkOutcome outcome = CombineInto(*output, job, options);
    if (!outcome.Completed)
        return false;
    output->Commit();
    PrintOptionNotices(outcome.Options, options);
    return true;
}

// Pack mode: the placement decides whether anything is written, so every file waits until the
// plan or the combined project shows that every copy fits. The job file and the picture are
// handed to `held`; OUT is put in place here.
int RunPacked(const TJobList& job, const Options& options, HeldFiles& held) {
    std::optional<PanelPlan> plan;
    std::optional<FabPanel> fab;
    PanelAdditions additions;
    // A fab panel is made around the plan, and fails before anything is written.
    if (options.Plan || options.Svg || options.Fab) {
        PreparedPanel prepared = Prepare(job, options);
        plan = std::move(prepared.Plan);
        fab = std::move(prepared.Fab);
        additions = std::move(prepared.Additions);
        // The table and the picture give the panel as ordered.
        if (fab)
            plan->Panel = fab->Outer;
    }
    std::unique_ptr<StreamedCombine> output;
    WalkOutcome combined;
    if (options.Output && (!plan || plan->AllFit())) {
        output = OutputOf(options);
        output->AddToPanel(std::move(additions));
        combined = CombineInto(*output, job, options);
    }
    if (plan ? !plan->AllFit() : !combined.AllFit()) {
        // The table shows what fits and what is left over.
        if (options.Plan)
            PrintPlan(*plan, options);
        const std::size_t total = plan ? plan->JobCopies : combined.JobCopies;
        const std::size_t left = plan ? plan->Left.size() : combined.Left.size();
        const std::int64_t width = plan ? plan->Panel.Width() : combined.Panel.Width;
        const std::int64_t height = plan ? plan->Panel.Height() : combined.Panel.Height;
        PrintDiagnostic(std::to_string(total - left) + " of " + std::to_string(total) +
                        " boards fit into the " + MillimetresText(width) + " x " +
                        MillimetresText(height) + " mm panel; nothing written");
        return ExitDoesNotFit;
    }
    {
        const auto collecting = held.Collect();
        if (options.SaveJob)
            SaveGridToFile(job, *options.SaveJob);
        if (plan)
            WritePictures(*plan, options, fab ? &*fab : nullptr);
    }
    if (output) {
        output->Commit();
        PrintOptionNotices(combined.Options, options);
    }
    return ExitDone;
}

// The job file and the picture are handed to `held`; OUT is put in place here.
int RunInOrder(const TJobList& job, const Options& options, HeldFiles& held) {
    {
        const auto collecting = held.Collect();
        if (options.SaveJob)
            SaveGridToFile(job, *options.SaveJob);
        if ((options.Plan || options.Svg) && !Preview(job, options)) {
            PrintDiagnostic(TooTallMessage);
            return ExitTooTall;
        }
    }
    if (options.Output && !Combine(job, options)) {
        PrintDiagnostic(TooTallMessage);
        return ExitTooTall;
    }
    return ExitDone;
}

int Run(const Options& options) {
    TJobList job;
    AppendInputs(job, options.Inputs, PrintDiagnostic);
    // Before anything is written.
    RefuseOutputOverInput(OutputsOf(options), InputsOf(job, options));
    RefuseOutputsOverEachOther(OutputsOf(options));
    RefuseJobWithoutCopies(job);
    // All or nothing: the outputs other than OUT are prepared, and put in place only once OUT
    // is; a run that fails or stops leaves every one as it was.
    HeldFiles held;
    const int status =
        options.Settings.Pack ? RunPacked(job, options, held) : RunInOrder(job, options, held);
    if (status == ExitDone)
        held.PlaceAll();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        PrintDiagnostic(error.what());
        std::fputs("Try 'zbcombine --help' for more information.\n", stderr);
        return ExitUsage;
    }
    if (options.Help || options.Version) {
        const std::string text =
            options.Help ? UsageText() : std::string("zbcombine ") + ZB_VERSION + "\n";
        // A write that failed on the way may leave nothing for the last flush to fail on.
        const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 &&
                             !std::ferror(stdout);
        if (!written)
            PrintDiagnostic(FailureReportText(
                InOutError::FromErrno(errno, InOutError::Operation::Writing).what()));
        return written ? ExitDone : ExitError;
    }

    try {
        return Run(options);
    } catch (const std::exception& error) {
        // Every error of core and job is a zb::Error; anything else (out of memory) is
        // reported the same way rather than aborting.
        PrintDiagnostic(PlacedReportText(error));
        return ExitError;
    }
}
