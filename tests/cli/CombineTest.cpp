// The combine run and the plan through the real executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

namespace fs = std::filesystem;

// The table's row of one instance, split at blanks.
std::vector<std::string> PlanRow(const std::string& table, const std::string& prefix) {
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix + " "))
            return Words(line);
    }
    return {};
}

TEST(CombineTest, WritesTheSameProjectToAFileAndToStandardOutput) {
    const FixtureFolder dir;
    const ToolResult toFile = RunTool({"-o", "out.zbd", "board.zbd", "board.zbd"}, dir.Path());
    ASSERT_EQ(toFile.Status, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    EXPECT_EQ(toFile.Err, "") << "nothing extra when standard error is no terminal";

    const ToolResult toOut = RunTool({"-o", "-", "board.zbd", "board.zbd"}, dir.Path());
    ASSERT_EQ(toOut.Status, 0) << toOut.Err;
    EXPECT_EQ(toOut.Err, "");
    const std::string written = ReadFile(dir / "out.zbd");
    EXPECT_EQ(toOut.Out, written);
    EXPECT_TRUE(written.starts_with("[options]\r\n"));
    EXPECT_TRUE(written.ends_with("[end]\r\n"));
    EXPECT_NE(written.find("part: A_R1\r\n"), std::string::npos);
    EXPECT_NE(written.find("part: B_R1\r\n"), std::string::npos);
}

// Two boards 800 x 500 mils under a height of 900: the second opens a column at 800 + 100.
TEST(CombineTest, PlanShowsThePlacementTheRunMerges) {
    const FixtureFolder dir;
    const ToolResult run =
        RunTool({"--plan", "--max-height", "900", "-o", "-", "board.zbd", "board.zbd"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;

    // With "-o -" the table goes to standard error and the project alone to standard output.
    EXPECT_TRUE(run.Out.starts_with("[options]\r\n"));
    const std::string board = dir / "board.zbd";
    EXPECT_EQ(PlanRow(run.Err, "A_"),
              (std::vector<std::string>{"A_", "1", "0", "0.00", "0.00", "800.00", "500.00", "0.000",
                                        "0.000", "20.320", "12.700", board}));
    EXPECT_EQ(PlanRow(run.Err, "B_"),
              (std::vector<std::string>{"B_", "2", "0", "900.00", "0.00", "800.00", "500.00",
                                        "22.860", "0.000", "20.320", "12.700", board}));
    EXPECT_EQ(LastLine(run.Err),
              "Panel: 1700.00 x 500.00 mils (43.180 x 12.700 mm), 2 instances in 2 columns");

    // The board's box starts at (100, 200) mils and its part at (300, 400): B_ moved by
    // (900 - 100, 0 - 200) mils.
    EXPECT_NE(run.Out.find("  pos: 5080000 5080000 0 0 0\r\n"), std::string::npos);
    EXPECT_NE(run.Out.find("  pos: 27940000 5080000 0 0 0\r\n"), std::string::npos);
}

TEST(CombineTest, PlanShowsTurnedBoardsAndGoesToStandardOutputWithoutO) {
    const FixtureFolder dir;
    WriteFile(dir / "turns.zbq", InFolder("{dir}/board.zbd,90,1\r\n{dir}/board.zbd,450,1\r\n"
                                          "{dir}/board.zbd,180,0\r\n{dir}/board.zbd,45,1\r\n",
                                          dir.Path()));
    const ToolResult run = RunTool({"--plan", "--vgap", "50", "turns.zbq"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // 450 degrees are five quarter turns: the board stands as at 90; the skipped row uses no
    // letters; 45 degrees turn nothing.
    const auto a = PlanRow(run.Out, "A_");
    const auto b = PlanRow(run.Out, "B_");
    const auto c = PlanRow(run.Out, "C_");
    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(b.size(), 12u);
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(a.begin() + 2, a.begin() + 7),
              (std::vector<std::string>{"90", "0.00", "0.00", "500.00", "800.00"}));
    EXPECT_EQ(std::vector<std::string>(b.begin() + 2, b.begin() + 7),
              (std::vector<std::string>{"90", "0.00", "850.00", "500.00", "800.00"}));
    EXPECT_EQ(std::vector<std::string>(c.begin() + 2, c.begin() + 7),
              (std::vector<std::string>{"0", "0.00", "1700.00", "800.00", "500.00"}));
    EXPECT_EQ(LastLine(run.Out),
              "Panel: 800.00 x 2200.00 mils (20.320 x 55.880 mm), 3 instances in 1 column");
}

// The first command of the README, run from the repository root as a user would, and the same
// job from other folders: its relative paths are taken from its own folder.
TEST(CombineTest, TheExamplesCombineFromAnyFolder) {
    const FixtureFolder dir;
    const fs::path root = ZB_SOURCE_DIR;
    const std::string examples = (root / "examples").string();
    const struct {
        fs::path Folder;
        std::string Job;
    } starts[] = {{root, "examples/demo.zbq"},
                  {root / "examples", "demo.zbq"},
                  {dir.Path(), examples + "/demo.zbq"},
                  {"/", examples.substr(1) + "/demo.zbq"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.Folder.string() + ": " + start.Job);
        fs::remove(dir / "panel.zbd");
        const ToolResult run =
            RunTool({start.Job, "-o", dir / "panel.zbd", "--plan"}, start.Folder);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_NE(run.Out.find("6 instances in 1 column"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find(" " + examples + "/led-blinker.zbd"), std::string::npos) << run.Out;
    }
    const std::string panel = ReadFile(dir / "panel.zbd");
    // The demo job's examples are all of the older file version, which has no drawings and no
    // text strokes; those of the newer version make the newer job, where theirs come along.
    EXPECT_EQ(panel.find("\r\n[graphics]\r\n"), std::string::npos);
    EXPECT_EQ(panel.find("\r\ntext_line: "), std::string::npos);
    EXPECT_NE(panel.find("part: F_F1\r\n"), std::string::npos);
    const ToolResult newer = RunTool({"examples/newer.zbq", "-o", dir / "newer.zbd"}, root);
    ASSERT_EQ(newer.Status, 0) << newer.Err;
    const std::string newerPanel = ReadFile(dir / "newer.zbd");
    EXPECT_NE(newerPanel.find("\r\n[graphics]\r\n"), std::string::npos);
    EXPECT_NE(newerPanel.find("\r\ntext_line: "), std::string::npos);
}

}  // namespace
}  // namespace zb::test

namespace zb::test {
namespace {

// The fixture board with its options replaced.
void WriteBoard(const FixtureFolder& dir, const std::string& name, const std::string& options) {
    std::string bytes = ReadFile(dir / "board.zbd");
    const std::string old = "file_version: 1.414\r\nunits: MIL\r\n";
    bytes.replace(bytes.find(old), old.size(), options);
    WriteFile(dir / name, bytes);
}

TEST(CombineTest, TellsWhatTheBoardsOptionsMakeOfThePanel) {
    const FixtureFolder dir;
    WriteBoard(dir, "four.zbd", "file_version: 2.032\r\nn_copper_layers: 4\r\n");
    WriteBoard(dir, "two.zbd",
               "file_version: 2.032\r\nn_copper_layers: 2\r\ncam_n_x: 2\r\ncam_n_y: 3\r\n");
    const ToolResult run = RunTool({"-o", "out.zbd", "four.zbd", "two.zbd"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, InFolder("zbcombine: the panel has 4 copper layers, the most of its boards\n"
                                "zbcombine: the panel's options repeat it 2 x 3 times at export "
                                "(from {dir}/two.zbd)\n",
                                dir.Path()));
    EXPECT_NE(ReadFile(dir / "out.zbd").find("n_copper_layers: 4\r\n"), std::string::npos);
}

TEST(CombineTest, RefusesBoardsOfBothSidesOfTheLayerRenumbering) {
    const FixtureFolder dir;
    WriteBoard(dir, "newer.zbd", "file_version: 2.032\r\n");
    WriteFile(dir / "out.zbd", "former");
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--pack"}}) {
        std::vector<std::string> args = {"-o", "out.zbd", "board.zbd", "newer.zbd"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(LastLine(run.Err),
                  InFolder("zbcombine: Projects of different file versions cannot be combined: "
                           "{dir}/board.zbd is version 1.414, {dir}/newer.zbd is version 2.032. "
                           "Open the older one in the layout program, save it, and combine again.",
                           dir.Path()));
        EXPECT_EQ(ReadFile(dir / "out.zbd"), "former");
    }
}

}  // namespace
}  // namespace zb::test
