// zb_bench_combine: the combine run on one job file, written to OUT, with nothing around it.
// It takes the command line's options so that the benchmark can run either program, and it is
// the program to put under callgrind or perf.
//
//   zb_bench_combine [--vgap MILS] [--hgap MILS] [--max-height MILS] [--phases] -o OUT JOB.zbq
//
// --phases prints the seconds of the combine and of the writing to standard error.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "job/GridFunctions.h"
#include "job/JobList.h"

namespace {

[[noreturn]] void Usage() {
    std::fputs(
        "usage: zb_bench_combine [--vgap MILS] [--hgap MILS] [--max-height MILS] [--phases] "
        "-o OUT JOB.zbq\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    zb::CombineSettings settings;
    std::string out, job;
    bool phases = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                Usage();
            return argv[++i];
        };
        if (arg == "--vgap")
            settings.VerticalGap = std::atoi(value());
        else if (arg == "--hgap")
            settings.HorizontalGap = std::atoi(value());
        else if (arg == "--max-height")
            settings.MaxBoardHeight = std::atoi(value());
        else if (arg == "--phases")
            phases = true;
        else if (arg == "-o")
            out = value();
        else if (job.empty() && !arg.starts_with("-"))
            job = arg;
        else
            Usage();
    }
    if (out.empty() || job.empty())
        Usage();

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    try {
        const auto start = Clock::now();
        zb::TJobList rows;
        zb::LoadGridFromFile(rows, job);
        zb::TCombinedProject project;
        if (!zb::CombineJob(rows, settings.VerticalGap, settings.HorizontalGap,
                            settings.MaxBoardHeight, project)) {
            std::fputs("zb_bench_combine: the first board is taller than the maximum height\n",
                       stderr);
            return 3;
        }
        const auto combined = Clock::now();
        zb::WriteCombinedProject(project, out);
        if (phases)
            std::fprintf(stderr, "combine %.3f s, write %.3f s\n", seconds(start, combined),
                         seconds(combined, Clock::now()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zb_bench_combine: %s\n", error.what());
        return 1;
    }
    return 0;
}
