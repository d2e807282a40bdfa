// The fab panel around packed boards: tabs wherever a neighbour or the frame faces a board, at
// least two per board, mouse bites on the boards' edges, marks on the frame, and one panel edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "combine/PanelPlan.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabPanel.h"

namespace zb {
namespace {

// The rows of an example job file, with their paths in the examples' folder.
test::RowTable ExampleJob(const std::string& name) {
    std::ifstream in(std::string(ZB_EXAMPLES) + "/" + name);
    test::RowTable rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.ends_with('\r'))
            line.pop_back();
        std::stringstream cells(line);
        std::array<std::string, 3> row;
        for (std::string& cell : row)
            std::getline(cells, cell, ',');
        row[0] = std::string(ZB_EXAMPLES) + "/" + row[0];
        rows.rows.push_back(row);
    }
    return rows;
}

struct Built {
    PanelPlan Plan;
    FabPanel Panel;
};

Built BuildFab(const JobRows& rows, const FabSettings& fab, CombineSettings settings = {}) {
    const CombineSettings run = FabCombineSettings(settings, fab);
    Built built{MakePanelPlan(rows, run), {}};
    built.Panel = MakeFabPanel(built.Plan, run, fab);
    return built;
}

// How far the point lies from the board's outline, arcs flattened finely.
double DistanceToOutline(const PlannedBoard& board, Point p) {
    double nearest = 1e300;
    for (const Contour& outline : board.Outlines) {
        const std::vector<Point> ring = Flattened(outline, 100);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i];
            const Point b = ring[(i + 1) % ring.size()];
            const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
            const double length = dx * dx + dy * dy;
            const double t =
                length == 0 ? 0
                            : std::clamp((double(p.X - a.X) * dx + double(p.Y - a.Y) * dy) / length,
                                         0.0, 1.0);
            nearest = std::min(nearest, std::hypot(double(a.X) + t * dx - double(p.X),
                                                   double(a.Y) + t * dy - double(p.Y)));
        }
    }
    return nearest;
}

TEST(FabPanelTest, HoldsEveryBoardOfTheExamplesOnOneEdge) {
    for (const char* job : {"demo.zbq", "newer.zbq"}) {
        SCOPED_TRACE(job);
        const Built built = BuildFab(ExampleJob(job), FabSettings{});
        const FabPanel& panel = built.Panel;
        ASSERT_TRUE(built.Plan.AllFit());
        ASSERT_EQ(panel.Edge.size(), 1u);
        EXPECT_EQ(panel.Edge.front().Outer.Bounds(), built.Plan.Panel);
        const auto tabs = panel.TabsPerBoard(built.Plan.Boards.size());
        for (std::size_t b = 0; b < tabs.size(); ++b)
            EXPECT_GE(tabs[b], 2u) << built.Plan.Boards[b].Prefix();
        EXPECT_EQ(panel.ToolingHoles.size(), 3u);
        EXPECT_EQ(panel.Fiducials.size(), 3u);
        EXPECT_FALSE(panel.Bites.empty());
        for (const PanelHole& hole : panel.Bites) {
            EXPECT_TRUE(panel.Tabs.at(hole.Tab).Shape.Contains(hole.At));
            const PlannedBoard& board = built.Plan.Boards.at(hole.Board.value());
            // Set into the board by the inset, as far from its edge.
            EXPECT_NEAR(DistanceToOutline(board, hole.At), double(FabSettings{}.BiteInset), 6000)
                << board.Prefix();
        }
        std::printf("%s: %lld x %lld nm, %zu tabs, %zu bites, %zu rings\n", job,
                    static_cast<long long>(built.Plan.Panel.Width()),
                    static_cast<long long>(built.Plan.Panel.Height()), panel.Tabs.size(),
                    panel.Bites.size(), 1 + panel.Edge.front().Holes.size());
    }
}

}  // namespace
}  // namespace zb
