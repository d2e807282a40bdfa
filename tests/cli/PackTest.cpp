// Packing and the kept outlines through the real executable.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

// Splits only at '\n', so each line of a project written with "\r\n" keeps its trailing '\r',
// which the later checks compare against.
std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fixture's board is 800 x 500 mils: four fit on 1700 x 1100 with the 100-mil gaps.
TEST(PackTest, PlanShowsPackedAndExtraCopiesAndTheCoveredShare) {
    const FixtureFolder dir;
    const ToolResult run = RunTool(
        {"--panel", "1700x1100", "--fill", "--plan", "-o", "out.zbd", "board.zbd"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    // Six lines are a header, the A_ row, three rows of extra copies and the panel summary.
    ASSERT_EQ(lines.size(), 6u) << run.Out;
    const std::vector<std::string> a = Words(lines[1]);
    ASSERT_GE(a.size(), 3u);
    // The third word is the turn: 0 here, against the 90 that the turned run prints in the same
    // place.
    EXPECT_EQ(a[0] + " " + a[1] + " " + a[2], "A_ - 0");
    for (std::size_t i = 2; i < 5; ++i) {
        const std::vector<std::string> extra = Words(lines[i]);
        ASSERT_GE(extra.size(), 3u);
        EXPECT_EQ(extra[1] + " " + extra[2], "extra -") << lines[i];
    }
    // Four boards cover 4 x 800 x 500 = 1,600,000 of 1700 x 1100 = 1,870,000 square mils, which is
    // 85.56 %, printed as 85.6.
    EXPECT_EQ(lines[5],
              "Panel: 1700.00 x 1100.00 mils (43.180 x 27.940 mm), 4 instances, 85.6 % covered");
    // The four kept copies are prefixed A_ to D_, so a part of D_ must appear and none of a fifth
    // copy E_.
    const std::string out = ReadFile(dir / "out.zbd");
    for (const char* part : {"part: A_R1\r\n", "part: D_R1\r\n"})
        EXPECT_NE(out.find(part), std::string::npos) << part;
    EXPECT_EQ(out.find("part: E_R1"), std::string::npos);
}

TEST(PackTest, PlanListsTheCopiesLeftOverAndTurnsWhenAllowed) {
    const FixtureFolder dir;
    const ToolResult tight =
        RunTool({"--panel", "600x1800", "--plan", "board.zbd", "board.zbd"}, dir.Path());
    // Exit status 4 comes with copies left over: a board 800 mils wide cannot stand on a panel 600
    // mils wide without turning.
    EXPECT_EQ(tight.Status, 4);
    const std::vector<std::string> lines = Lines(tight.Out);
    ASSERT_EQ(lines.size(), 4u) << tight.Out;
    // A left-over row gives the prefix, the turn, the board's size in both units and the full path
    // of its file.
    EXPECT_EQ(lines[1], "Does not fit: A_  0  800.00 x 500.00 mils (20.320 x 12.700 mm)  " +
                            (dir / "board.zbd"));
    EXPECT_TRUE(lines[2].starts_with("Does not fit: B_  0  ")) << lines[2];
    EXPECT_EQ(lines[3],
              "Panel: 600.00 x 1800.00 mils (15.240 x 45.720 mm), 0 instances, 0.0 % "
              "covered");

    // Turned a quarter, both fit, and the written project holds them turned.
    const ToolResult turned = RunTool(
        {"--panel", "600x1800", "--allow-turns", "--plan", "-o", "-", "board.zbd", "board.zbd"},
        dir.Path());
    // With "-o -" the project goes to standard output, so the plan table is read from standard
    // error instead.
    ASSERT_EQ(turned.Status, 0) << turned.Err;
    const std::vector<std::string> table = Lines(turned.Err);
    ASSERT_EQ(table.size(), 4u) << turned.Err;
    for (std::size_t i = 1; i < 3; ++i) {
        const std::vector<std::string> words = Words(table[i]);
        ASSERT_GE(words.size(), 3u);
        EXPECT_EQ(words[1] + " " + words[2], "- 90") << table[i];
    }
    // The parts turn with the board.
    const std::vector<std::string> out = Lines(turned.Out);
    std::size_t turnedParts = 0;
    for (const std::string& line : out)
        turnedParts += line.starts_with("  pos: ") && line.ends_with(" 0 90 0\r");
    EXPECT_EQ(turnedParts, 2u) << turned.Out;
}

TEST(PackTest, PanelSizeReadsEveryUnit) {
    const FixtureFolder dir;
    // Each size is 1000 x 600 mils: 1 in is 1000 mils, 25.4 mm is 1000 mils, a bare number is
    // mils, and 999.996 prints as 1000.00. One 800 x 500 board covers 400,000 of 600,000 square
    // mils, 66.7 %.
    for (const char* size : {"1x0.6in", "1000x600mil", "25.4x15.24mm", "1000x600", "999.996x600"}) {
        const ToolResult run = RunTool({"--panel", size, "--plan", "board.zbd"}, dir.Path());
        ASSERT_EQ(run.Status, 0) << size << run.Err;
        EXPECT_EQ(LastLine(run.Out),
                  "Panel: 1000.00 x 600.00 mils (25.400 x 15.240 mm), 1 instance, 66.7 % covered")
            << size;
    }
}

// A gap in millimetres is the packer's exactly, given before --pack or after it: 800 mils and
// 2 mm make 878.74 mils.
TEST(PackTest, ExactGapsReachThePacker) {
    const FixtureFolder dir;
    for (const std::vector<std::string>& gaps :
         {std::vector<std::string>{"--hgap=2mm", "--pack"}, {"--pack", "--hgap", "2mm"}}) {
        std::vector<std::string> args = gaps;
        // A wide vertical gap leaves side by side the squarer of the two ways.
        args.insert(args.end(), {"--vgap", "2000", "--plan", "board.zbd", "board.zbd"});
        const ToolResult run = RunTool(args, dir.Path());
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::vector<std::string> lines = Lines(run.Out);
        ASSERT_EQ(lines.size(), 4u) << run.Out;
        const std::vector<std::string> b = Words(lines[2]);
        ASSERT_GE(b.size(), 8u);
        // Words 3 and 7 are B_'s offset in mils and in millimetres: 800 + 78.74 (2 mm) and 20.320
        // + 2.000.
        EXPECT_EQ(b[0] + " " + b[3] + " " + b[7], "B_ 878.74 22.320") << lines[2];
        // The width is 878.74 + 800 = 1678.74 mils, and the two boards cover 800,000 of 839,370
        // square mils, 95.3 %.
        EXPECT_EQ(lines[3],
                  "Panel: 1678.74 x 500.00 mils (42.640 x 12.700 mm), 2 instances, 95.3 % covered");
    }
}

// The board section of the written project: one "outline:" line per copy kept, or the empty
// outline of the classic panel.
TEST(PackTest, OutlinesKeepEveryCopysBoardOutline) {
    const FixtureFolder dir;
    // Each section header resets inBoard, so only outline lines that come after "[board]" and
    // before the next section are collected.
    const auto outlines = [&](std::vector<std::string> args) {
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        std::vector<std::string> found;
        bool inBoard = false;
        for (const std::string& line : Lines(run.Out)) {
            if (line.starts_with("["))
                inBoard = line == "[board]\r";
            else if (inBoard && line.starts_with("outline:"))
                found.push_back(line);
        }
        return found;
    };
    // Without --outlines both copies share the single empty outline of the classic panel.
    EXPECT_EQ(outlines({"-o", "-", "board.zbd", "board.zbd"}),
              std::vector<std::string>{"outline: 0\r"});
    EXPECT_EQ(outlines({"--outlines", "-o", "-", "board.zbd", "board.zbd"}).size(), 2u);
    EXPECT_EQ(outlines({"--pack", "--outlines", "-o", "-", "board.zbd", "board.zbd"}).size(), 2u);
}

}  // namespace
}  // namespace zb::test
