// The combine run against the plain walk: CombineJob turns and moves each line in one step where
// it can, but for every project file, rotation, count and setting it must give what turning one
// quarter turn at a time, measuring and merging by ProcessProject gives: the same outcome, the
// same error message, and the same lines merged, before an error too. The combine written as it
// goes (in two walks) must give the same outcome, the same error and, when it completes, the same
// bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <string_view>

#include "PlainWalk.h"
#include "WorkFolder.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/StreamedCombine.h"
#include "job/JobList.h"

namespace {

using zb::fuzz::WorkFolder;

std::string PickRotation(FuzzedDataProvider& pick) {
    static const char* const Common[] = {"0", "90", "180", "270", "-90", "450", "2147483647", "x"};
    if (pick.ConsumeBool())
        return Common[pick.ConsumeIntegralInRange<std::size_t>(0, std::size(Common) - 1)];
    return std::to_string(pick.ConsumeIntegral<std::int32_t>());
}

std::int32_t PickSetting(FuzzedDataProvider& pick) {
    return pick.ConsumeBool() ? pick.ConsumeIntegralInRange<std::int32_t>(-10, 2000)
                              : pick.ConsumeIntegral<std::int32_t>();
}

struct Outcome {
    bool Completed = false;
    std::string Error;
};

template <typename Run>
Outcome OutcomeOf(Run run) {
    Outcome outcome;
    try {
        outcome.Completed = run();
    } catch (const zb::Error& e) {
        outcome.Error = e.what();
    }
    return outcome;
}

std::string BytesOf(const zb::TCombinedProject& project) {
    std::string bytes;
    zb::WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder folder;
    static const std::string projectPath = folder.Path("project.zbd");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzedDataProvider pick(data, size);
    zb::fuzz::WriteFile(projectPath, bytes);
    const std::string& path = projectPath;

    // Two rows of the same file, so that a copy follows a copy with other turns.
    zb::TJobList job;
    job.SetRow(0, zb::TJobRow{{path, PickRotation(pick),
                               std::to_string(pick.ConsumeIntegralInRange(1, 3))}});
    job.SetRow(job.AppendRow(), zb::TJobRow{{path, PickRotation(pick),
                                             std::to_string(pick.ConsumeIntegralInRange(0, 2))}});
    const zb::CombineSettings settings{PickSetting(pick), PickSetting(pick), PickSetting(pick)};

    zb::TCombinedProject combined;
    const Outcome run = OutcomeOf([&] {
        return zb::CombineJob(job, settings.VerticalGap, settings.HorizontalGap,
                              settings.MaxBoardHeight, combined);
    });

    zb::TCombinedProject walked;
    const Outcome walk = OutcomeOf([&] { return zb::test::PlainCombine(job, settings, walked); });

    if (run.Completed != walk.Completed || run.Error != walk.Error ||
        combined.HasGraphics != walked.HasGraphics || BytesOf(combined) != BytesOf(walked)) {
        std::fprintf(stderr, "combine: %d '%s'\nreference: %d '%s'\n", run.Completed,
                     run.Error.c_str(), walk.Completed, walk.Error.c_str());
        std::abort();
    }

    std::string streamedBytes;
    zb::StreamedCombine streamed([&](std::string_view piece) { streamedBytes.append(piece); },
                                 folder.Path(""));
    const Outcome stream = OutcomeOf([&] {
        const bool completed = streamed.Run(job, settings, false).Completed;
        if (completed)
            streamed.Commit();
        return completed;
    });
    if (stream.Completed != run.Completed || stream.Error != run.Error ||
        (run.Completed && streamedBytes != BytesOf(combined)))
        std::abort();
    return 0;
}
