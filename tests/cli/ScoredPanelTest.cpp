// Scored fab panels: rectangular boards edge to edge in a grid, a scoring line across the panel
// at every edge inside it, one routed ring round the whole, and the jobs such a panel cannot be
// made of refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectReadCheck.h"
#include "RunTool.h"

namespace zb::test {
namespace {

std::string Example(const std::string& name) {
    return std::string(ZB_SOURCE_DIR) + "/examples/" + name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Six 40 x 30 mm boards: every scoring line runs from one edge of the panel's ring to the other,
// the board section is that one ring, the plan lists each line, and the file reads cleanly.
TEST(ScoredPanelTest, BoardsOfOneSizeAreScoredAcrossThePanel) {
    const FixtureFolder dir;
    std::filesystem::copy_file(Example("motor-driver.zbd"), dir / "motor-driver.zbd");
    WriteFile(dir / "grid.zbq", "motor-driver.zbd,0,6\n");
    const ToolResult run = RunTool({"--fab", "--cuts", "vscore", "--score-width", "0.2mm", "--plan",
                                    "-o", "panel.zbd", dir / "grid.zbq"},
                                   dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string panel = ReadFile(dir / "panel.zbd");
    EXPECT_EQ(FaultText(CheckProjectRead(panel)), "");

    const std::vector<std::string> lines = Lines(panel);
    std::vector<std::vector<long long>> outline;  // the board section's corners
    std::size_t outlines = 0;
    std::vector<std::pair<std::vector<long long>, std::vector<long long>>> scores;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("outline:"))
            ++outlines;
        if (outlines == 1 && lines[i].starts_with("  corner:") && outline.size() < 4) {
            const std::vector<std::string> w = Words(lines[i]);
            outline.push_back({std::stoll(w[2]), std::stoll(w[3])});
        }
        if (lines[i].starts_with("line: 2 0 6 ")) {
            EXPECT_EQ(lines[i], "line: 2 0 6 200000 -1");
            ASSERT_LT(i + 2, lines.size());
            const std::vector<std::string> a = Words(lines[i + 1]), b = Words(lines[i + 2]);
            scores.push_back(
                {{std::stoll(a[2]), std::stoll(a[3])}, {std::stoll(b[2]), std::stoll(b[3])}});
        }
    }
    ASSERT_EQ(outlines, 1u) << "one ring round the panel, no routed gaps";
    ASSERT_EQ(outline.size(), 4u);
    long long maxX = 0, maxY = 0;
    for (const auto& c : outline) {
        maxX = std::max(maxX, c[0]);
        maxY = std::max(maxY, c[1]);
    }
    std::set<long long> xs, ys;
    for (const auto& [from, to] : scores) {
        if (from[0] == to[0]) {
            EXPECT_EQ(from[1], 0);
            EXPECT_EQ(to[1], maxY);
            xs.insert(from[0]);
            // The columns are 40 mm wide and start at the 5 mm frame.
            EXPECT_EQ((from[0] - 5000000) % 40000000, 0) << from[0];
        } else {
            EXPECT_EQ(from[1], to[1]);
            EXPECT_EQ(from[0], 0);
            EXPECT_EQ(to[0], maxX);
            ys.insert(from[1]);
            EXPECT_EQ((from[1] - 5000000) % 30000000, 0) << from[1];
        }
    }
    EXPECT_EQ(xs.size() + ys.size(), scores.size()) << "a line given twice";
    // The frame's edges are scored too: the lines bound columns and rows that hold six boards.
    ASSERT_GE(xs.size(), 2u);
    ASSERT_GE(ys.size(), 2u);
    EXPECT_GE((xs.size() - 1) * (ys.size() - 1), 6u);
    EXPECT_NE(run.Out.find("Scores at x: 5"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Scores at y: 5"), std::string::npos) << run.Out;
    EXPECT_EQ(panel.find("PNL-MB"), std::string::npos) << "no mouse bites";
}

// The picture draws every scoring line dashed over the boards, from one side of the panel's
// edge to the other; a tabbed panel has none.
TEST(ScoredPanelTest, ThePictureDrawsEveryLineDashedAcrossThePanel) {
    const FixtureFolder dir;
    const std::string job = Example("scored.zbq");
    const ToolResult run = RunTool(
        {"--fab", "--cuts", "vscore", "--plan", "--svg", "panel.svg", "-o", "panel.zbd", job},
        dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string svg = ReadFile(dir / "panel.svg");
    const std::string zbd = ReadFile(dir / "panel.zbd");
    std::size_t scores = 0;
    for (std::size_t at = zbd.find("line: 2 0 6 "); at != std::string::npos;
         at = zbd.find("line: 2 0 6 ", at + 1))
        ++scores;
    ASSERT_GT(scores, 0u);

    // The panel's outer ring in the picture: the edge path's first ring, "M x y L ...".
    const std::size_t edge = svg.find("<path class=\"edge\" d=\"M ");
    ASSERT_NE(edge, std::string::npos);
    const std::vector<std::string> ring =
        Words(svg.substr(edge + 22, svg.find(" Z", edge) - edge - 22));
    std::set<double> ringX, ringY;
    for (std::size_t k = 1; k + 1 < ring.size(); k += 3) {  // "M x y L x y ..."
        ringX.insert(std::stod(ring[k]));
        ringY.insert(std::stod(ring[k + 1]));
    }
    std::size_t drawn = 0;
    for (std::size_t at = svg.find("<line class=\"score\""); at != std::string::npos;
         at = svg.find("<line class=\"score\"", at + 1)) {
        ++drawn;
        const std::string line = svg.substr(at, svg.find("/>", at) - at);
        EXPECT_NE(line.find("stroke-dasharray="), std::string::npos) << line;
        const auto value = [&](const std::string& name) {
            const std::size_t from = line.find(" " + name + "=\"") + name.size() + 3;
            return std::stod(line.substr(from, line.find('"', from) - from));
        };
        const double x1 = value("x1"), y1 = value("y1"), x2 = value("x2"), y2 = value("y2");
        if (x1 == x2) {
            EXPECT_EQ(std::min(y1, y2), *ringY.begin()) << line;
            EXPECT_EQ(std::max(y1, y2), *ringY.rbegin()) << line;
        } else {
            EXPECT_EQ(y1, y2) << line;
            EXPECT_EQ(std::min(x1, x2), *ringX.begin()) << line;
            EXPECT_EQ(std::max(x1, x2), *ringX.rbegin()) << line;
        }
    }
    EXPECT_EQ(drawn, scores);
    // Over the boards: after the last of them.
    EXPECT_GT(svg.find("<line class=\"score\""), svg.rfind("<g class=\"board"));

    const ToolResult tabs =
        RunTool({"--fab", "--svg", "tabs.svg", "-o", "tabs.zbd", job}, dir.Path());
    ASSERT_EQ(tabs.Status, 0) << tabs.Err;
    EXPECT_EQ(ReadFile(dir / "tabs.svg").find("class=\"score\""), std::string::npos);
}

// The CAM export writes the scribing layer to its V-cut file by bit 23 of cam_layers: set on a
// scored panel, in the value's own notation, the other bits kept; a tabbed panel keeps the value.
TEST(ScoredPanelTest, CamLayersGainTheScribingLayer) {
    const struct {
        const char* Given;
        const char* Scored;
    } cases[] = {{"15", "8388623"}, {"0xf", "0x80000f"}, {"8388608", "8388608"}, {"x1", "x1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        const FixtureFolder dir;
        std::string board = ReadFile(Example("motor-driver.zbd"));
        const std::size_t at = board.find("cam_n_x:");
        ASSERT_NE(at, std::string::npos);
        board.insert(at, std::string("cam_layers: ") + c.Given + "\r\n");
        WriteFile(dir / "board.zbd", board);
        WriteFile(dir / "grid.zbq", "board.zbd,0,2\n");
        ASSERT_EQ(
            RunTool({"--fab", "--cuts", "vscore", "-o", "scored.zbd", dir / "grid.zbq"}, dir.Path())
                .Status,
            0);
        ASSERT_EQ(RunTool({"--fab", "-o", "tabs.zbd", dir / "grid.zbq"}, dir.Path()).Status, 0);
        const std::string scored = ReadFile(dir / "scored.zbd");
        EXPECT_NE(scored.find(std::string("cam_layers: ") + c.Scored + "\r\n"), std::string::npos);
        EXPECT_NE(ReadFile(dir / "tabs.zbd").find(std::string("cam_layers: ") + c.Given + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(scored.find("cam_layers:"), scored.rfind("cam_layers:")) << "one line";
    }
}

struct Refusal {
    const char* Name;
    std::vector<std::string> Args;  // "{dir}" for the folder
    const char* Job;                // written as grid.zbq when given
    const char* Says;
};

// Each refused with its reason, and no panel written.
TEST(ScoredPanelTest, JobsThatCannotBeScoredAreRefused) {
    const std::vector<Refusal> refusals = {
        {"older numbering", {}, "led-blinker.zbd,0,2\n", "older version, which has no scribing"},
        {"not a rectangle", {}, "rgb-badge.zbd,0,2\n", "rgb-badge.zbd) is not a rectangle"},
        {"turned copies break the grid",
         {"--allow-turns"},
         "motor-driver.zbd,0,2\nmotor-driver.zbd,90,1\n",
         "does not line up"},
        {"a gap",
         {"--hgap", "1mm"},
         "motor-driver.zbd,0,2\n",
         "--hgap does not go with --cuts vscore"},
        {"an unknown kind",
         {"--cuts", "laser"},
         "motor-driver.zbd,0,2\n",
         "--cuts takes tabs or vscore, not"},
        {"a width without scores",
         {"--cuts", "tabs", "--score-width", "1mm"},
         "motor-driver.zbd,0,2\n",
         "--score-width needs --cuts vscore"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.Name);
        const FixtureFolder dir;
        for (const char* board : {"led-blinker.zbd", "rgb-badge.zbd", "motor-driver.zbd"})
            std::filesystem::copy_file(Example(board), dir / board);
        WriteFile(dir / "grid.zbq", r.Job);
        std::vector<std::string> args = {"--fab"};
        if (std::find(r.Args.begin(), r.Args.end(), "--cuts") == r.Args.end())
            args.insert(args.end(), {"--cuts", "vscore"});
        args.insert(args.end(), r.Args.begin(), r.Args.end());
        args.insert(args.end(), {"-o", "panel.zbd", dir / "grid.zbq"});
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_NE(run.Status, 0);
        EXPECT_NE(run.Err.find(r.Says), std::string::npos) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(dir / "panel.zbd"));
    }
}

}  // namespace
}  // namespace zb::test
