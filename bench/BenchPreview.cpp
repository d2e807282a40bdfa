// zb_bench_preview: how long the window's preview of a job takes to open: the plan with every
// board's drawing read (each project and turn once), the scene built, and its first picture
// painted at a window's size. Runs offscreen, without a window.
//
//   zb_bench_preview [--panel WxH] [--repeat N] JOB.zbq      (W and H in millimetres)

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "combine/PanelPlan.h"
#include "drawing/BoardDrawing.h"
#include "job/GridFunctions.h"
#include "job/JobList.h"
#include "ui/preview/PanelScene.h"

namespace {

[[noreturn]] void Usage() {
    std::fputs("usage: zb_bench_preview [--panel WxH] [--repeat N] JOB.zbq\n", stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    // This must come before QApplication is built, because the platform plugin is chosen in its
    // constructor; it makes Qt draw without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zb::CombineSettings settings;
    std::string job;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Both numbers of WxH must parse, or Usage ends the program. Pack is created only here, so
        // without --panel the settings carry no panel size.
        if (arg == "--panel" && i + 1 < argc) {
            long width = 0, height = 0;
            if (std::sscanf(argv[++i], "%ldx%ld", &width, &height) != 2)
                Usage();
            settings.Pack.emplace();
            settings.Pack->PanelWidth = zb::Millimetres(width);
            settings.Pack->PanelHeight = zb::Millimetres(height);
        } else if (arg == "--repeat" && i + 1 < argc) {
            // A repeat below 1, or one atoi reads as 0, is rejected after the loop.
            repeat = std::atoi(argv[++i]);
        } else if (job.empty() && !arg.starts_with("-")) {
            job = arg;
        } else {
            Usage();
        }
    }
    if (job.empty() || repeat < 1)
        Usage();

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    try {
        zb::TJobList rows;
        zb::LoadGridFromFile(rows, job);
        // The job file is read once, outside the timing; each run times planning with drawings,
        // building the scene and painting it.
        for (int run = 0; run < repeat; ++run) {
            const auto start = Clock::now();
            const zb::PanelPlan plan = zb::MakePanelPlan(rows, settings, {}, zb::DrawShared);
            const auto planned = Clock::now();
            QGraphicsScene scene;
            zb::ui::DrawPanel(scene, plan);
            const auto built = Clock::now();
            // A fixed 1000 x 800 picture stands for the window. render with its default rectangles
            // fits the whole scene into the image, keeping its aspect ratio.
            QImage image(1000, 800, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            scene.render(&painter);
            // Ending the painter before the last time is taken makes the painting count as
            // finished inside the measured span.
            painter.end();
            const auto painted = Clock::now();
            std::printf(
                "%zu boards: plan with drawings %.3f s, scene %.3f s, first picture "
                "%.3f s, opened in %.3f s\n",
                plan.Boards.size(), seconds(start, planned), seconds(planned, built),
                seconds(built, painted), seconds(start, painted));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zb_bench_preview: %s\n", error.what());
        return 1;
    }
    return 0;
}
