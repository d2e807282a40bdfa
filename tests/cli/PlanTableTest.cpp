// The plan table of a job whose prefixes grow long, through the real executable.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// 60 copies run past "Z_" and "AZ_" to "AAH_": the table is written row by row, yet every row
// is padded to the longest prefix, which only the last rows have.
TEST(PlanTableTest, RowsOfManyCopiesKeepTheirPrefixesAndLineUp) {
    const FixtureFolder dir;
    WriteFile(dir.Path() / "many.zbq", "board.zbd,0,60\n");
    const ToolResult run = RunTool({"--plan", "many.zbq"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 62u) << run.Out;
    const struct {
        std::size_t Copy;
        const char* Prefix;
    } prefixes[] = {{0, "A_"}, {25, "Z_"}, {26, "AA_"}, {51, "AZ_"}, {52, "AAA_"}, {59, "AAH_"}};
    for (const auto& expected : prefixes)
        EXPECT_EQ(Words(lines[1 + expected.Copy]).at(0), expected.Prefix) << expected.Copy;

    // The header's "Column" and every row's column number end at one place.
    const std::size_t columnEnd = lines[0].find("Column") + std::string("Column").size();
    ASSERT_GT(columnEnd, std::string("AAH_").size());
    for (std::size_t row = 1; row <= 60; ++row) {
        const std::string& line = lines[row];
        ASSERT_GT(line.size(), columnEnd) << line;
        EXPECT_EQ(line[columnEnd], ' ') << line;
        EXPECT_NE(line[columnEnd - 1], ' ') << line;
        EXPECT_EQ(line.size(), lines[1].size()) << line;
    }
    EXPECT_EQ(lines[61].substr(0, 7), "Panel: ");
}

}  // namespace
}  // namespace zb::test
