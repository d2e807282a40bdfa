// zb_bench_fab: the fab panel's planning alone (tabs, bites, the edge's union), timed on the plan
// of a job as zbcombine makes it.
//
//   zb_bench_fab [--repeat N] ZBCOMBINE-OPTIONS... JOB.zbq    (e.g. --fab --panel 1000x1000mm)
//
// The plan (reading and placing the copies) is made once; MakeFabPanel is then run N times
// (default 5) and its median printed, with what it made: "0.123 s, 2000 boards, 4123 tabs".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/Inputs.h"
#include "cli/Options.h"
#include "combine/PanelPlan.h"
#include "job/JobList.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabPanel.h"

int main(int argc, char** argv) {
    using namespace zb;
    std::vector<std::string> args(argv + 1, argv + argc);
    int repeat = 5;
    if (args.size() >= 2 && args[0] == "--repeat") {
        repeat = std::max(1, std::stoi(args[1]));
        args.erase(args.begin(), args.begin() + 2);
    }
    // The options ask for something to do; the plan is what is made here.
    args.push_back("--plan");
    try {
        const cli::Options options = cli::ParseOptions(args);
        if (!options.Fab) {
            std::fputs("zb_bench_fab: give --fab and the job\n", stderr);
            return 2;
        }
        TJobList job;
        cli::AppendInputs(job, options.Inputs, [](const std::string&) {});
        const CombineSettings settings = FabCombineSettings(options.Settings, *options.Fab);
        const PanelPlan plan = MakePanelPlan(job, settings, {}, DrawShared);
        if (!plan.AllFit()) {
            std::fputs("zb_bench_fab: the job does not fit on the panel\n", stderr);
            return 1;
        }
        std::vector<double> seconds;
        std::size_t tabs = 0;
        for (int i = 0; i < repeat; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const FabPanel panel = MakeFabPanel(plan, settings, *options.Fab);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            tabs = panel.Tabs.size();
        }
        std::sort(seconds.begin(), seconds.end());
        std::printf("%.3f s, %zu boards, %zu tabs\n", seconds[seconds.size() / 2],
                    plan.Boards.size(), tabs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zb_bench_fab: %s\n", error.what());
        return 1;
    }
    return 0;
}
