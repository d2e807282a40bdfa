// zb_bench_draw: times the drawing of projects for the preview, as read and as a turned copy.
//
//   zb_bench_draw [--repeat N] PROJECT...
//
// Projects of zb_bench_gen --drawable have the layout program's layers and footprints in their
// own units, so that every pin, pad and trace is drawn as in a real project.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "combine/PanelOptions.h"
#include "combine/TurnedLines.h"
#include "drawing/BoardDrawing.h"
#include "io/ProjectBytes.h"

namespace {

// Result of TimeDrawing: the median and fastest of the runs in milliseconds, and the drawing made
// by the first run, whose counts are printed.
struct Timed {
    double MedianMs = 0;
    double FastestMs = 0;
    zb::BoardDrawing Drawing;
};

// Each run builds a fresh TurnedLines copy of the views and turns it before the clock starts, so
// only DrawBoard is timed; DrawBoard reads the turned lines by index through the lambda.
Timed TimeDrawing(const std::vector<std::string_view>& views, bool newer, std::int64_t turns,
                  int repeat) {
    Timed timed;
    std::vector<double> ms;
    for (int run = 0; run < repeat; ++run) {
        zb::detail::TurnedLines copy(views);
        copy.Turn(turns);
        const auto start = std::chrono::steady_clock::now();
        zb::BoardDrawing drawing = zb::DrawBoard(
            views.size(), [&](std::size_t i) { return copy.Line(i); }, newer);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        // Only the first run's drawing is kept; the drawings of later runs are dropped at the end
        // of their iteration.
        if (run == 0)
            timed.Drawing = std::move(drawing);
    }
    std::sort(ms.begin(), ms.end());
    // With an even count this takes the upper middle: with 20 runs it is index 10 of the sorted
    // times, the 11th fastest. The vector is never empty, because main keeps repeat at 1 or more.
    timed.MedianMs = ms[ms.size() / 2];
    timed.FastestMs = ms.front();
    return timed;
}

int Bench(const std::string& path, int repeat) {
    const std::vector<std::string> lines = zb::ReadProjectFile(path).Lines();
    std::size_t bytes = 0;
    // Each line counts two more bytes for its line end, which Lines() does not return.
    for (const std::string& line : lines)
        bytes += line.size() + 2;
    // The views point into lines, which stays alive until both timings are done.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    zb::detail::TurnedLines options(views);
    // When the version gives no answer (an empty optional), the project is drawn as the older
    // kind.
    const bool newer = zb::IsNewerVersion(zb::ReadCopyOptions(options).Version).value_or(false);
    std::printf("%s: %.2f MB, %zu lines, median of %d\n", path.c_str(), bytes / 1e6, lines.size(),
                repeat);
    // Turns 0 is the project as read and 1 is the turned copy, each timed with the same views and
    // version.
    for (const std::int64_t turns : {0, 1}) {
        const Timed timed = TimeDrawing(views, newer, turns, repeat);
        const zb::BoardDrawing& d = timed.Drawing;
        std::printf(
            "  %-7s %8.2f ms (fastest %.2f ms): %zu outlines, %zu areas, %zu strokes, %zu pads, "
            "%zu holes, %zu texts, %zu lines skipped\n",
            turns ? "turned" : "as read", timed.MedianMs, timed.FastestMs, d.Outlines.size(),
            d.Areas.size(), d.Strokes.size(), d.Pads.size(), d.Holes.size(), d.Texts.size(),
            d.SkippedLines);
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: zb_bench_draw [--repeat N] PROJECT...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 20;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A --repeat with no value after it falls through to Usage because it starts with "-"; a
        // value below 1, or one atoi reads as 0, becomes 1.
        if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (!arg.starts_with("-"))
            paths.emplace_back(arg);
        else
            return Usage();
    }
    if (paths.empty())
        return Usage();
    // Only zb::Error is caught, and it ends the run, so the paths after the failing one are not
    // measured.
    try {
        for (const std::string& path : paths)
            Bench(path, repeat);
    } catch (const zb::Error& e) {
        std::fprintf(stderr, "zb_bench_draw: %s\n", e.what());
        return 1;
    }
    return 0;
}
