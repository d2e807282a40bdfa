// The panel picture through the real executable.

#include <gtest/gtest.h>

#include <filesystem>

#include "MiniXml.h"
#include "RunTool.h"

namespace zb::test {
namespace {

// The first run asks only for the picture: it must print nothing and write no out.zbd. The second
// run adds --plan and -o, and its picture must be byte-identical to the first.
TEST(SvgTest, DrawsThePlanWithOrWithoutTheCombine) {
    const FixtureFolder dir;
    // The same file is given twice, so there are two copies. With --max-height 900 the two
    // 500-mil-tall boards cannot stack (500 + 100 + 500 = 1100 > 900), so the second starts a new
    // column, giving the 1700 x 500 panel.
    const ToolResult alone = RunTool(
        {"--svg", "panel.svg", "--max-height", "900", "board.zbd", "board.zbd"}, dir.Path());
    ASSERT_EQ(alone.Status, 0) << alone.Err;
    EXPECT_EQ(alone.Out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.zbd"));

    // Each placed copy is one g element, which carries its prefix and its source file as data
    // attributes.
    const XmlElement svg = MiniXmlParser(ReadFile(dir / "panel.svg")).Parse();
    EXPECT_EQ(svg.Name, "svg");
    const auto boards = svg.FindAll("g");
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0]->Attributes.at("data-prefix"), "A_");
    EXPECT_EQ(boards[1]->Attributes.at("data-file"), dir / "board.zbd");
    // Two 800 x 500 boards side by side with a 100-mil gap, drawn 50 mils in from the edge.
    EXPECT_EQ(boards[1]->FindAll("rect").front()->Attributes.at("x"), "950");
    // The last text element is the size caption: 1700 mils x 0.0254 = 43.180 mm and 500 mils =
    // 12.700 mm.
    EXPECT_EQ(svg.FindAll("text").back()->Text, "1700.00 x 500.00 mils (43.180 x 12.700 mm)");

    const ToolResult all = RunTool({"--svg", "panel2.svg", "--plan", "-o", "out.zbd",
                                    "--max-height", "900", "board.zbd", "board.zbd"},
                                   dir.Path());
    ASSERT_EQ(all.Status, 0) << all.Err;
    EXPECT_EQ(ReadFile(dir / "panel2.svg"), ReadFile(dir / "panel.svg"));
    EXPECT_TRUE(LastLine(all.Out).starts_with("Panel: 1700.00 x 500.00 mils"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out.zbd"));
}

// Three runs fail. A 500-mil board cannot fit a 100-mil height (status 3), an input file is
// missing (status 1), and the picture path is a folder (status 1). None may change the existing
// panel.svg or leave a ".tmp-" file behind.
TEST(SvgTest, WritesNothingWhenTheRunCannotBePlaced) {
    const FixtureFolder dir;
    WriteFile(dir / "panel.svg", "former picture");
    const ToolResult tall =
        RunTool({"--svg", "panel.svg", "--max-height", "100", "board.zbd"}, dir.Path());
    EXPECT_EQ(tall.Status, 3);
    const ToolResult missing = RunTool({"--svg", "panel.svg", "board.zbd", "gone.zbd"}, dir.Path());
    EXPECT_EQ(missing.Status, 1);
    const ToolResult folder = RunTool({"--svg", dir.Path().string(), "board.zbd"}, dir.Path());
    EXPECT_EQ(folder.Status, 1);
    EXPECT_EQ(LastLine(folder.Err), "zbcombine: File access denied.");
    EXPECT_EQ(ReadFile(dir / "panel.svg"), "former picture");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

}  // namespace
}  // namespace zb::test
